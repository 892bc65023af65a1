// GL ES 3.0 backend of Renderer.
#include "engine/platform/gl.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/framebuffer_readback.h"
#include "engine/platform/window.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/renderer.h"

namespace hw {
namespace {

// Mesh and texture data outlive nothing in particular, so GPU objects check that
// the backend (and with it the context) is still there before deleting.
using AliveToken = std::shared_ptr<int>;

struct GlMesh : GpuResource {
  std::weak_ptr<int> alive;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  ~GlMesh() override {
    if (alive.expired()) return;
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
  }
};

struct GlTexture : GpuResource {
  std::weak_ptr<int> alive;
  GLuint tex = 0;
  GLuint fbo = 0;    // render targets only
  GLuint depth = 0;
  int width = 0, height = 0;
  ~GlTexture() override {
    if (alive.expired()) return;
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &tex);
  }
};

struct MainUniforms {
  GLint model, viewProj, normalMatrix, texST, tex, color, emission, lit, gloss, lightDir, lightColor, ambient,
      cameraPos, fogMode, fogColor, fogParams, additive;
};

struct SkyUniforms {
  GLint invViewProj, cameraPos, skyColor, horizonColor, groundColor, exponent;
};

void Uniform3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }
void Uniform3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

}  // namespace

struct Renderer::Backend {
  AliveToken alive = std::make_shared<int>(0);
  bool desktop = false;
  GLuint mainProgram = 0, skyProgram = 0, emptyVao = 0;
  MainUniforms u{};
  SkyUniforms sky{};
  std::shared_ptr<Texture> white = Texture::Solid(Color::White());
  Material defaultMaterial;
  std::vector<float> scratch;          // interleaved vertices being uploaded
  std::vector<std::uint8_t> flipped;   // texture rows being uploaded
  std::vector<std::uint32_t> order;    // draw order of the current camera
  std::vector<float> sortKey;          // per item: squared distance to the camera

  ~Backend() {
    // Resources that outlive us must not touch GL any more.
    alive.reset();
    if (mainProgram) glDeleteProgram(mainProgram);
    if (skyProgram) glDeleteProgram(skyProgram);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  }

  bool Init(std::string* error) {
    if (!mainProgram) mainProgram = BuildGlProgram(glsrc::kMainVertex, glsrc::kMainFragment, desktop, error);
    if (!mainProgram) return false;
    skyProgram = BuildGlProgram(glsrc::kSkyVertex, glsrc::kSkyFragment, desktop, error);
    if (!skyProgram) return false;
    auto loc = [&](const char* n) { return glGetUniformLocation(mainProgram, n); };
    u = {loc("u_model"), loc("u_viewProj"), loc("u_normalMatrix"), loc("u_texST"), loc("u_tex"), loc("u_color"),
         loc("u_emission"), loc("u_lit"), loc("u_gloss"), loc("u_lightDir"), loc("u_lightColor"), loc("u_ambient"),
         loc("u_cameraPos"), loc("u_fogMode"), loc("u_fogColor"), loc("u_fogParams"), loc("u_additive")};
    auto sloc = [&](const char* n) { return glGetUniformLocation(skyProgram, n); };
    sky = {sloc("u_invViewProj"), sloc("u_cameraPos"), sloc("u_skyColor"), sloc("u_horizonColor"), sloc("u_groundColor"),
           sloc("u_exponent")};
    glGenVertexArrays(1, &emptyVao);
    return true;
  }

  GlMesh* Prepare(const Mesh& mesh) {
    auto* gm = dynamic_cast<GlMesh*>(mesh.gpu.get());
    if (gm && mesh.gpuVersion == mesh.Version()) return gm;
    if (!mesh.IsValid()) return nullptr;
    if (!gm) {
      auto fresh = std::make_unique<GlMesh>();
      fresh->alive = alive;
      glGenVertexArrays(1, &fresh->vao);
      glGenBuffers(1, &fresh->vbo);
      glGenBuffers(1, &fresh->ibo);
      glBindVertexArray(fresh->vao);
      glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
      const GLsizei stride = 12 * sizeof(float);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
      glBindVertexArray(0);
      gm = fresh.get();
      mesh.gpu = std::move(fresh);
    }
    size_t n = mesh.positions.size();
    scratch.resize(n * 12);
    bool hasColors = !mesh.colors.empty();
    for (size_t i = 0; i < n; ++i) {
      float* v = &scratch[i * 12];
      const Vec3& p = mesh.positions[i];
      const Vec3& nn = mesh.normals[i];
      const Vec2& uv = mesh.uvs[i];
      Color c = hasColors ? mesh.colors[i] : Color::White();
      v[0] = p.x; v[1] = p.y; v[2] = p.z;
      v[3] = nn.x; v[4] = nn.y; v[5] = nn.z;
      v[6] = uv.x; v[7] = uv.y;
      v[8] = c.r; v[9] = c.g; v[10] = c.b; v[11] = c.a;
    }
    glBindVertexArray(gm->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    gm->indexCount = static_cast<GLsizei>(mesh.indices.size());
    mesh.gpuVersion = mesh.Version();
    return gm;
  }

  GlTexture* Prepare(const Texture& t) {
    auto* gt = dynamic_cast<GlTexture*>(t.gpu.get());
    if (gt && t.gpuVersion == t.Version()) return gt;
    if (!gt) {
      auto fresh = std::make_unique<GlTexture>();
      fresh->alive = alive;
      glGenTextures(1, &fresh->tex);
      gt = fresh.get();
      t.gpu = std::move(fresh);
    }
    glBindTexture(GL_TEXTURE_2D, gt->tex);
    GLint filter = t.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = t.wrap == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.IsRenderTarget()) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      if (!gt->fbo) glGenFramebuffers(1, &gt->fbo);
      if (!gt->depth) glGenRenderbuffers(1, &gt->depth);
      glBindRenderbuffer(GL_RENDERBUFFER, gt->depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.Width(), t.Height());
      glBindFramebuffer(GL_FRAMEBUFFER, gt->fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gt->tex, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gt->depth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("[Render] render target " + std::to_string(t.Width()) + "x" + std::to_string(t.Height()) + " is incomplete");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
      // Pixel rows run top to bottom, GL's first row is v = 0 at the bottom: upload flipped
      // so v = 0 is the bottom of the picture, as mesh UVs expect (and render targets are).
      size_t row = static_cast<size_t>(t.Width()) * 4;
      flipped.resize(row * t.Height());
      for (int y = 0; y < t.Height(); ++y)
        std::memcpy(&flipped[(t.Height() - 1 - y) * row], &t.Pixels()[y * row], row);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    }
    gt->width = t.Width();
    gt->height = t.Height();
    t.gpuVersion = t.Version();
    return gt;
  }
};

std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
  std::string why;
  if (GlVersionNumber() < 30) {
    if (error) *error = "no GL 3.0-level context is current";
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer());
  r->gl_ = std::make_unique<Backend>();
  r->gl_->desktop = GlIsDesktop();
  if (!r->gl_->Init(&why)) {
    if (error) *error = "renderer shaders failed: " + why;
    return nullptr;
  }
  r->items_.reserve(1024);
  return r;
}

Renderer::~Renderer() = default;

bool Renderer::IsDesktopGl() const { return gl_->desktop; }

void Renderer::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void Renderer::BeginFrame() {
  items_.clear();
  stats_ = {};
}

void Renderer::Submit(const DrawItem& item) {
  if (item.mesh) items_.push_back(item);
}

void Renderer::RenderCameras(std::span<const CameraView* const> cameras) {
  sortedCameras_.clear();
  for (const CameraView* c : cameras)
    if (c && c->enabled) sortedCameras_.push_back(c);
  std::stable_sort(sortedCameras_.begin(), sortedCameras_.end(),
                   [](const CameraView* a, const CameraView* b) { return a->depth < b->depth; });
  for (const CameraView* c : sortedCameras_) RenderCamera(*c);
}

void Renderer::RenderCamera(const CameraView& cam) {
  Backend& g = *gl_;
  int tw = screenWidth_, th = screenHeight_;
  GLuint fbo = 0;
  if (cam.targetTexture) {
    GlTexture* gt = g.Prepare(*cam.targetTexture);
    fbo = gt->fbo;
    tw = cam.targetTexture->Width();
    th = cam.targetTexture->Height();
  }
  ViewRect r = cam.PixelRectIn(tw, th);
  int vx = static_cast<int>(std::lround(r.x)), vy = static_cast<int>(std::lround(r.y));
  int vw = static_cast<int>(std::lround(r.width)), vh = static_cast<int>(std::lround(r.height));
  if (vw <= 0 || vh <= 0) return;
  ++stats_.cameras;

  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);  // clears stay inside the camera's rectangle
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  bool drawSky = cam.clearFlags == ClearFlags::Skybox && env_.skybox;
  if (cam.clearFlags == ClearFlags::Skybox || cam.clearFlags == ClearFlags::SolidColor) {
    Color bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clearFlags == ClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  float aspect = static_cast<float>(vw) / static_cast<float>(vh);
  Mat4 viewProj = cam.ProjectionMatrix(aspect) * cam.ViewMatrix();

  if (drawSky) {
    const Material& m = *env_.skybox;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(g.skyProgram);
    glUniformMatrix4fv(g.sky.invViewProj, 1, GL_FALSE, viewProj.Inverse().m);
    Uniform3(g.sky.cameraPos, cam.position);
    Uniform3(g.sky.skyColor, m.GetColor("_SkyColor"));
    Uniform3(g.sky.horizonColor, m.GetColor("_HorizonColor"));
    Uniform3(g.sky.groundColor, m.GetColor("_GroundColor"));
    glUniform1f(g.sky.exponent, m.HasProperty("_Exponent") ? m.GetFloat("_Exponent") : 1.5f);
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
  }

  // Opaque first (front to back helps early depth rejection), then transparent back to front.
  g.order.clear();
  g.sortKey.resize(items_.size());
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    const DrawItem& it = items_[i];
    if (!cam.SeesLayer(it.layer)) continue;
    Vec3 p{it.model.at(0, 3), it.model.at(1, 3), it.model.at(2, 3)};
    g.sortKey[i] = (p - cam.position).SqrMagnitude();
    g.order.push_back(i);
  }
  auto materialOf = [&](const DrawItem& it) -> const Material& { return it.material ? *it.material : g.defaultMaterial; };
  std::stable_sort(g.order.begin(), g.order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const Material& ma = materialOf(items_[a]);
    const Material& mb = materialOf(items_[b]);
    bool ta = ma.IsTransparent(), tb = mb.IsTransparent();
    if (ta != tb) return !ta;
    int qa = ma.GetRenderQueue(), qb = mb.GetRenderQueue();
    if (qa != qb) return qa < qb;
    return ta ? g.sortKey[a] > g.sortKey[b] : g.sortKey[a] < g.sortKey[b];
  });

  glUseProgram(g.mainProgram);
  glUniformMatrix4fv(g.u.viewProj, 1, GL_FALSE, viewProj.m);
  Uniform3(g.u.cameraPos, cam.position);
  Vec3 toLight = -env_.sun.direction.Normalized();
  Uniform3(g.u.lightDir, toLight);
  Color lc = env_.sun.enabled ? env_.sun.color * env_.sun.intensity : Color::Black();
  Uniform3(g.u.lightColor, lc);
  Uniform3(g.u.ambient, env_.ambient);
  const FogSettings& fog = env_.fog;
  glUniform1i(g.u.fogMode, static_cast<int>(fog.mode));
  Uniform3(g.u.fogColor, fog.color);
  glUniform3f(g.u.fogParams, fog.start, fog.end, fog.density);
  glUniform1i(g.u.tex, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The camera flips Z to look along +Z, which turns outward faces clockwise on screen.
  glFrontFace(GL_CW);

  for (std::uint32_t idx : g.order) {
    const DrawItem& it = items_[idx];
    const Material& m = materialOf(it);
    const Shader& sh = m.GetShader();
    if (sh.kind == ShaderKind::Sky) continue;
    GlMesh* gm = g.Prepare(*it.mesh);
    if (!gm || gm->indexCount == 0) continue;

    BlendMode blend = m.GetBlendMode();
    if (blend == BlendMode::Opaque) {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    } else {
      glEnable(GL_BLEND);
      if (blend == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    if (sh.cullBackFaces) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);

    Color color = m.GetMainColor();
    glUniform4f(g.u.color, color.r, color.g, color.b, color.a);
    std::shared_ptr<Texture> tex = sh.textureProperty.empty() ? nullptr : m.GetTexture(sh.textureProperty);
    Vec2 sc{1, 1}, off{0, 0};
    if (!sh.textureProperty.empty()) {
      sc = m.GetTextureScale(sh.textureProperty);
      off = m.GetTextureOffset(sh.textureProperty);
    }
    glUniform4f(g.u.texST, sc.x, sc.y, off.x, off.y);
    GlTexture* gt = g.Prepare(tex ? *tex : *g.white);
    glBindTexture(GL_TEXTURE_2D, gt->tex);
    glUniform1i(g.u.lit, sh.kind == ShaderKind::Lit ? 1 : 0);
    glUniform1i(g.u.additive, blend == BlendMode::Additive ? 1 : 0);
    float gloss = m.HasProperty("_Glossiness") ? m.GetFloat("_Glossiness") : m.GetFloat("_Smoothness");
    glUniform1f(g.u.gloss, Clamp01(gloss));
    Color em = Color::Black();
    if (sh.kind == ShaderKind::Lit && !sh.emissionProperty.empty() && m.IsKeywordEnabled("_EMISSION"))
      em = m.GetColor(sh.emissionProperty);
    Uniform3(g.u.emission, em);

    glUniformMatrix4fv(g.u.model, 1, GL_FALSE, it.model.m);
    Mat4 inv = it.model.Inverse();
    // Normal matrix: inverse transpose of the model's upper 3x3 (column-major).
    float nm[9] = {inv.at(0, 0), inv.at(0, 1), inv.at(0, 2), inv.at(1, 0), inv.at(1, 1), inv.at(1, 2),
                   inv.at(2, 0), inv.at(2, 1), inv.at(2, 2)};
    glUniformMatrix3fv(g.u.normalMatrix, 1, GL_FALSE, nm);

    glBindVertexArray(gm->vao);
    glDrawElements(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += gm->indexCount / 3;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

unsigned Renderer::NativeTextureHandle(const Texture& texture) { return gl_->Prepare(texture)->tex; }

void Renderer::FinishFrame() { glFinish(); }

Image Renderer::ReadPixels(const RenderTexture* target) {
  int w = screenWidth_, h = screenHeight_;
  GLuint fbo = 0;
  if (target) {
    GlTexture* gt = gl_->Prepare(*target);
    fbo = gt->fbo;
    w = target->Width();
    h = target->Height();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  Image img = ReadFramebuffer(0, 0, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return img;
}

}  // namespace hw
