/*
 * Copies a UiDrawList into one vertex and one index buffer and draws it batch by batch. Create
 * builds the program, the buffers and a white texture; Draw sets the GL state, then asks State for
 * each batch's texture, which is uploaded on the way if the cached copy is out of date. The GL
 * names live in State until the destructor, so creation, drawing and deletion all need the context
 * that owns them.
 */
#include "engine/ui/ui_gl_renderer.h"


#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/gl.h"
#include "engine/platform/platform.h"
#include "engine/render/gl_program.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_text_services.h"

namespace hw {
namespace {

// Maps pixels to clip space: on an 800 pixel wide screen x = 0 gives -1, 400 gives 0 and 800 gives
// 1. There is no y flip, because both spaces have y up.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Atlas pages carry glyph coverage in the red channel alone. With u_coverage at 1 it scales only
// the alpha, so text keeps its vertex colour; otherwise all four channels are multiplied.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform int u_coverage;
out vec4 o_color;
void main() {
  vec4 t = texture(u_tex, v_uv);
  o_color = u_coverage == 1 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
)";

// The GL copy of one texture and the version of the pixels it holds; tex stays 0 until a name is
// generated.
struct TexEntry {
  std::weak_ptr<int> unused;
  GLuint tex = 0;
  std::uint64_t version = 0;
};

}  // namespace

bool HasCurrentGlContext() { return Platform::Get().HasCurrentGlContext(); }

struct UiGlRenderer::State {
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
  GLint uScreen = -1, uTex = -1, uCoverage = -1;
  // Keyed by the texture's serial (never reused, unlike its address) and checked by
  // version.
  std::unordered_map<std::uint64_t, TexEntry> textures;
  // Indexed by atlas page number; 0 marks a page that has no GL texture yet.
  std::vector<GLuint> pages;
  Renderer* renderer = nullptr;
  // Limits the warning to one per UiGlRenderer instead of one per batch and frame.
  bool warnedTarget = false;

  // A null texture gives the white one, which leaves the plain vertex colour. A result of 0 tells
  // Draw to skip the batch.
  GLuint TextureFor(const Texture* t) {
    if (!t) return white;
    if (t->IsRenderTarget()) {
      // A camera draws into the 3D renderer's own texture object; show that one.
      if (renderer) return renderer->NativeTextureHandle(*t);
      if (!warnedTarget) Log::Warning("[UI] a RawImage shows a render target but the UI pass has no renderer; skipped");
      warnedTarget = true;
      return 0;
    }
    TexEntry& e = textures[t->Serial()];
    if (!e.tex) glGenTextures(1, &e.tex);
    if (e.version != t->Version()) {
      glBindTexture(GL_TEXTURE_2D, e.tex);
      GLint f = t->filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
      GLint w = t->wrap == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
      // GL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this
      // setting the texture would be incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // Rows go up as stored: v = 0 is the picture's top row, as UI vertices expect.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   t->Pixels().data());
      e.version = t->Version();
    }
    return e.tex;
  }

  GLuint PageTexture(int page) {
    auto& atlas = UiTextServices::Get().atlas;
    const auto& all = atlas.Pages();
    if (page < 0 || page >= static_cast<int>(all.size())) return white;
    while (static_cast<int>(pages.size()) <= page) pages.push_back(0);
    // The reference is taken after the vector has grown, since push_back may move its elements.
    GLuint& tex = pages[static_cast<size_t>(page)];
    const text::AtlasPage& p = all[static_cast<size_t>(page)];
    bool fresh = tex == 0;
    if (fresh) glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    if (fresh || p.dirty) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // A page has one byte per pixel. With GL's default alignment of 4, a row 5 pixels wide would
      // be read as 8 bytes and the rows after it would be skewed.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, p.width, p.height, 0, GL_RED, GL_UNSIGNED_BYTE, p.pixels.data());
      // Cleared once the pixels are handed over, so later batches that use this page do not upload
      // it again.
      atlas.ClearDirty(page);
    }
    return tex;
  }
};

UiGlRenderer::UiGlRenderer() : gl_(std::make_unique<State>()) {}

UiGlRenderer::~UiGlRenderer() {
  if (!HasCurrentGlContext()) return;  // the context went first and took the objects with it
  for (auto& [t, e] : gl_->textures) glDeleteTextures(1, &e.tex);
  if (!gl_->pages.empty()) glDeleteTextures(static_cast<GLsizei>(gl_->pages.size()), gl_->pages.data());
  glDeleteTextures(1, &gl_->white);
  glDeleteBuffers(1, &gl_->vbo);
  glDeleteBuffers(1, &gl_->ibo);
  glDeleteVertexArrays(1, &gl_->vao);
  glDeleteProgram(gl_->program);
}

std::unique_ptr<UiGlRenderer> UiGlRenderer::Create(std::string* error) {
  if (!HasCurrentGlContext()) {
    if (error) *error = "no current GL context";
    return nullptr;
  }
  std::string why;
  // The program is built before the object and its buffers exist, so a shader failure can return
  // with nothing else to release.
  GLuint program = BuildGlProgram(kVertex, kFragment, GlIsDesktop(), &why);
  if (!program) {
    if (error) *error = "UI shader: " + why;
    return nullptr;
  }
  std::unique_ptr<UiGlRenderer> r(new UiGlRenderer());
  State& s = *r->gl_;
  s.program = program;
  s.uScreen = glGetUniformLocation(s.program, "u_screen");
  s.uTex = glGetUniformLocation(s.program, "u_tex");
  s.uCoverage = glGetUniformLocation(s.program, "u_coverage");
  glGenVertexArrays(1, &s.vao);
  glGenBuffers(1, &s.vbo);
  glGenBuffers(1, &s.ibo);
  // The vertex array records the index buffer binding and the attribute layout. Each pointer call
  // also captures the buffer bound to GL_ARRAY_BUFFER, so both buffers are bound first.
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
  auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  // Locations 0, 1 and 2 match the layout qualifiers in kVertex. UiVertex::page is not sent,
  // because the batches have already sorted triangles by page.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  // Multiplying by this single white pixel leaves the vertex colour unchanged.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &s.white);
  glBindTexture(GL_TEXTURE_2D, s.white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  return r;
}

void UiGlRenderer::SetRenderer(Renderer* renderer) { gl_->renderer = renderer; }

void UiGlRenderer::Draw(const UiDrawList& list, int w, int h) {
  // Reset before the early return, so LastDrawCalls reports 0 for an empty list.
  drawCalls_ = 0;
  if (list.batches.empty() || w <= 0 || h <= 0) return;
  State& s = *gl_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  // List order alone decides what covers what, so depth is ignored. Culling is off because a
  // mirrored scale or an anticlockwise radial fill reverses the winding.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha uses a source factor of 1 so the framebuffer's opacity is kept: 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(s.program);
  glUniform2f(s.uScreen, static_cast<float>(w), static_cast<float>(h));
  glUniform1i(s.uTex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
               list.indices.data(), GL_STREAM_DRAW);
  for (const UiBatch& b : list.batches) {
    GLuint tex = b.texture.atlasPage >= 0 ? s.PageTexture(b.texture.atlasPage) : s.TextureFor(b.texture.texture);
    // A skipped batch is not counted in drawCalls_.
    if (!tex) continue;
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(s.uCoverage, b.texture.atlasPage >= 0 ? 1 : 0);
    if (b.scissor) {
      glEnable(GL_SCISSOR_TEST);
      // The GL scissor box starts at the bottom-left in pixels, as UiRect does, so no flip is
      // needed. The casts drop fractions.
      glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(b.clip.y), static_cast<GLsizei>(b.clip.width),
                static_cast<GLsizei>(b.clip.height));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // With an index buffer bound, the last argument is a byte offset: firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
    ++drawCalls_;
  }
  // A scissor test left on would also clip later draws and clears.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace hw
