// GL ES 3.0 backend of Renderer.
#include "engine/platform/gl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/framebuffer_readback.h"
#include "engine/platform/window.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_fit.h"

namespace hw {
namespace {

// Mesh and texture data outlive nothing in particular, so GPU objects check that
// the backend (and with it the context) is still there before deleting.
using AliveToken = std::shared_ptr<int>;

// The GPU side of a Mesh, owned through mesh.gpu and filled by Prepare. Its weak token expires
// when the Backend goes, and the destructor then leaves GL alone, because the buffer names
// belonged to a context that may no longer exist.
struct GlMesh : GpuResource {
  std::weak_ptr<int> alive;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Vec3 boundsCenter{};  // local bounding sphere, for shadow caster culling
  float boundsRadius = 0;
  ~GlMesh() override {
    if (alive.expired()) return;
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
  }
};

// The GPU side of a Texture. An ordinary picture uses only tex; a render target also gets fbo and
// depth, and the ms buffers appear once MsaaFbo is asked for them. Every name is 0 until made,
// which the deletes rely on.
struct GlTexture : GpuResource {
  std::weak_ptr<int> alive;
  GLuint tex = 0;
  GLuint fbo = 0;    // render targets only
  GLuint depth = 0;
  // Multisampled buffers drawn into and resolved into fbo (render targets with MSAA).
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  int msSamples = 0;
  int width = 0, height = 0;
  // Frees the multisampled twin and zeroes its names, so it can be called twice or on a texture
  // that never had one. Prepare calls it when a target is uploaded again, and MsaaFbo then builds
  // a twin of the new size on demand.
  void DropMsaa() {
    if (msFbo) glDeleteFramebuffers(1, &msFbo);
    if (msColor) glDeleteRenderbuffers(1, &msColor);
    if (msDepth) glDeleteRenderbuffers(1, &msDepth);
    msFbo = msColor = msDepth = 0;
    msSamples = 0;
  }
  ~GlTexture() override {
    if (alive.expired()) return;
    DropMsaa();
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &tex);
  }
};

// Uniform locations of the main program. All the fields are GLint and Init fills them as one
// positional list, so the order here must match the order there: a swap would still compile and
// send values to the wrong uniforms.
struct MainUniforms {
  GLint viewProj, material, tex, lightDir, lightColor, ambient, cameraPos, fogMode, fogColor, fogParams, skyTint,
      cameraFwd, alphaMode, shadowCascades, shadowMap, shadowMatrix, shadowSplits, shadowParams, shadowTaps;
};

// One instanced draw: `count` items of one mesh and one material state, whose
// matrices start at instance `first` of the frame's instance buffer.
struct Batch {
  // Borrowed pointer into mesh.gpu, valid as long as the mesh keeps that GPU object. Batches are
  // rebuilt for each camera, so a batch must not be kept beyond the pass it was made for.
  GlMesh* mesh = nullptr;
  const MaterialDrawState* state = nullptr;  // nullptr in the shadow pass
  std::uint32_t first = 0, count = 0;
};

// A visible item on its way to a batch: sorted by key, then by distance.
struct SortEntry {
  std::uint64_t key;
  std::uint64_t key2;
  std::uint32_t item;
  // The item index breaks ties, so equal keys keep submission order. std::sort is not stable, and
  // without this equal entries could swap places from frame to frame.
  bool operator<(const SortEntry& o) const {
    if (key != o.key) return key < o.key;
    if (key2 != o.key2) return key2 < o.key2;
    return item < o.item;
  }
};

// What the GL is set to in the camera's pass, so unchanged state is not set again.
struct PassState {
  // The starting values match no real state (-1 for the flags, ~0u for the names), so the first
  // batch of a pass sets everything whatever earlier passes left behind.
  int blend = -1;  // BlendMode + 1, 0: blending off
  int cull = -1;
  GLuint texture = ~0u;
  GLuint vao = ~0u;
  const MaterialDrawState* material = nullptr;
};

struct SkyUniforms {
  GLint invViewProj, cameraPos, skyColor, horizonColor, groundColor, exponent, sunDir, sunColor, sunSize, cloudCover,
      cloudColor, cloudScale, fog, glowMask;
};

// One struct serves the prefilter, blur and composite programs. A uniform that a program lacks
// gets location -1, which glUniform calls ignore, so unused fields do no harm.
struct PostUniforms {
  GLint srcRect, src, texel, threshold, step, scene, bloom, bloomIntensity, fxaa, exposure, toneMap;
};

// The screen cameras' scene buffer and the bloom chain behind it.
struct SceneBuffer {
  // Size and settings the buffers were made for. EnsureScene compares them with what it wants now
  // and rebuilds on a difference, so they hold the values after clamping and fallback, not the raw
  // quality settings.
  int width = 0, height = 0, samples = 0;
  bool hdr = false;
  int bloomDownscale = 0;
  GLuint fbo = 0, msColor = 0, depth = 0;  // drawn into; msColor only with MSAA
  GLuint resolveFbo = 0, colorTex = 0;     // what the passes read (fbo's own attachment without MSAA)
  GLuint bloomFbo[2] = {0, 0}, bloomTex[2] = {0, 0};
  int bloomWidth = 0, bloomHeight = 0;
  // Deletes what exists and resets all fields to their defaults. That makes fbo 0 again, which
  // EnsureScene reads as "nothing built" and DrawSorted as "no scene buffer to draw into".
  void Drop() {
    GLuint fbos[] = {fbo, resolveFbo, bloomFbo[0], bloomFbo[1]};
    for (GLuint f : fbos)
      if (f) glDeleteFramebuffers(1, &f);
    GLuint rbs[] = {msColor, depth};
    for (GLuint r : rbs)
      if (r) glDeleteRenderbuffers(1, &r);
    GLuint texs[] = {colorTex, bloomTex[0], bloomTex[1]};
    for (GLuint t : texs)
      if (t) glDeleteTextures(1, &t);
    *this = SceneBuffer{};
  }
};

// The cascades lie side by side in one depth texture that is size * cascades wide and size high:
// two cascades of 2048 make a 4096 x 2048 texture.
struct ShadowMap {
  GLuint fbo = 0, tex = 0;
  int size = 0, cascades = 0;
  void Drop() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (tex) glDeleteTextures(1, &tex);
    *this = ShadowMap{};
  }
};

// Makes an empty texture and leaves it bound to the active unit. Linear filtering without mipmaps
// lets the one level be sampled as it is, and clamping keeps blur and bloom taps at the border
// from wrapping to the other side.
GLuint MakeColorTexture(GLenum internalFormat, int w, int h) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  GLenum type = internalFormat == GL_RGBA16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), w, h, 0, GL_RGBA, type, nullptr);
  return t;
}

// Leaves the new framebuffer bound: callers go on to attach depth to it or call
// FramebufferComplete, which checks whichever framebuffer is bound at that moment.
GLuint FboWithTexture(GLuint tex) {
  GLuint f = 0;
  glGenFramebuffers(1, &f);
  glBindFramebuffer(GL_FRAMEBUFFER, f);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  return f;
}

bool FramebufferComplete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

// Empties the queue of old errors. The limit of 16 ends the loop even if the context keeps
// reporting an error on each call, as a lost one can.
void ClearGlErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

void Uniform3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }
void Uniform3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

}  // namespace

struct Renderer::Backend {
  // The one lasting strong reference. GlMesh and GlTexture hold weak ones, and Prepare compares a
  // lock of theirs with this to tell its own objects from those of an earlier backend.
  AliveToken alive = std::make_shared<int>(0);
  bool desktop = false;
  GLuint mainProgram = 0, skyProgram = 0, emptyVao = 0;
  GLuint depthProgram = 0, prefilterProgram = 0, blurProgram = 0, compositeProgram = 0;
  GLint depthViewProj = -1;
  GLuint instanceUbo = 0;
  int instanceAlign = 1;            // a batch's first instance is a multiple of this
  std::vector<float> instanceData;  // 32 floats an instance (see gl_shaders.h)
  std::vector<SortEntry> entries;
  std::vector<Batch> batches;        // the camera's
  std::vector<Batch> shadowBatches;  // per cascade, one after the other
  // One past each cascade's last entry in shadowBatches. Cascade 0 runs from 0 to
  // shadowBatchEnd[0], cascade 1 from there to shadowBatchEnd[1].
  int shadowBatchEnd[2] = {0, 0};
  MainUniforms u{};
  SkyUniforms sky{};
  PostUniforms prefilter{}, blur{}, composite{};
  RenderCapabilities caps;
  bool msaaBroken = false;  // multisampled scene buffers were refused: FXAA instead
  bool floatBroken = false;
  SceneBuffer scene;
  ShadowMap shadow;
  // The union of the screen cameras' rectangles drawn into the scene buffer this frame.
  int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;
  bool sceneBegun = false;
  float shadowMatrices[32] = {};
  std::shared_ptr<Texture> white = Texture::Solid(Color::White());
  Material defaultMaterial;
  std::vector<float> scratch;          // interleaved vertices being uploaded
  std::vector<std::uint8_t> flipped;   // texture rows being uploaded
  std::vector<std::uint32_t> casters;  // opaque items that cast sun shadows

  ~Backend() {
    // Resources that outlive us must not touch GL any more.
    alive.reset();
    // The scene buffer, shadow map and programs are freed without asking the token, so the context
    // must still be current when the backend is destroyed.
    scene.Drop();
    shadow.Drop();
    for (GLuint p : {mainProgram, skyProgram, depthProgram, prefilterProgram, blurProgram, compositeProgram})
      if (p) glDeleteProgram(p);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (instanceUbo) glDeleteBuffers(1, &instanceUbo);
  }

  // Builds the programs, looks up their uniforms and reads the context's limits. It stops at the
  // first failure with the reason in *error; Create then drops the whole backend, whose destructor
  // frees what was already built.
  bool Init(std::string* error) {
    if (!mainProgram) mainProgram = BuildGlProgram(glsrc::kMainVertex, glsrc::kMainFragment, desktop, error);
    if (!mainProgram) return false;
    skyProgram = BuildGlProgram(glsrc::kSkyVertex, glsrc::kSkyFragment, desktop, error);
    if (!skyProgram) return false;
    depthProgram = BuildGlProgram(glsrc::kDepthVertex, glsrc::kDepthFragment, desktop, error);
    if (!depthProgram) return false;
    prefilterProgram = BuildGlProgram(glsrc::kPostVertex, glsrc::kBloomPrefilterFragment, desktop, error);
    if (!prefilterProgram) return false;
    blurProgram = BuildGlProgram(glsrc::kPostVertex, glsrc::kBloomBlurFragment, desktop, error);
    if (!blurProgram) return false;
    compositeProgram = BuildGlProgram(glsrc::kPostVertex, glsrc::kCompositeFragment, desktop, error);
    if (!compositeProgram) return false;
    auto loc = [&](const char* n) { return glGetUniformLocation(mainProgram, n); };
    u = {loc("u_viewProj"),     loc("u_material"),       loc("u_tex"),       loc("u_lightDir"),
         loc("u_lightColor"),   loc("u_ambient"),        loc("u_cameraPos"), loc("u_fogMode"),
         loc("u_fogColor"),     loc("u_fogParams"),      loc("u_skyTint"),   loc("u_cameraFwd"),
         loc("u_alphaMode"),    loc("u_shadowCascades"), loc("u_shadowMap"), loc("u_shadowMatrix"),
         loc("u_shadowSplits"), loc("u_shadowParams"),   loc("u_shadowTaps")};
    // Both programs read the instances from binding point 0.
    for (GLuint prog : {mainProgram, depthProgram}) {
      GLuint block = glGetUniformBlockIndex(prog, "Instances");
      if (block == GL_INVALID_INDEX) {
        if (error) *error = "the instance block is missing";
        return false;
      }
      glUniformBlockBinding(prog, block, 0);
    }
    glGenBuffers(1, &instanceUbo);
    GLint align = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
    // A batch may start only where glBindBufferRange accepts the offset, and an instance takes 128
    // bytes. An alignment of 256 gives (256 + 127) / 128 = 2, so batches start at even instances;
    // 16 gives 1, so any instance will do.
    instanceAlign = std::max(1, (align + 127) / 128);
    auto sloc = [&](const char* n) { return glGetUniformLocation(skyProgram, n); };
    sky = {sloc("u_invViewProj"), sloc("u_cameraPos"), sloc("u_skyColor"), sloc("u_horizonColor"), sloc("u_groundColor"),
           sloc("u_exponent"), sloc("u_sunDir"), sloc("u_sunColor"), sloc("u_sunSize"), sloc("u_cloudCover"),
           sloc("u_cloudColor"), sloc("u_cloudScale"), sloc("u_fog"), sloc("u_glowMask")};
    depthViewProj = glGetUniformLocation(depthProgram, "u_viewProj");
    auto post = [](GLuint p) {
      auto l = [p](const char* n) { return glGetUniformLocation(p, n); };
      return PostUniforms{l("u_srcRect"), l("u_src"), l("u_texel"), l("u_threshold"), l("u_step"),
                          l("u_scene"), l("u_bloom"), l("u_bloomIntensity"), l("u_fxaa"), l("u_exposure"), l("u_toneMap")};
    };
    prefilter = post(prefilterProgram);
    blur = post(blurProgram);
    composite = post(compositeProgram);
    glGenVertexArrays(1, &emptyVao);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    caps.maxSamples = maxSamples;
    // Desktop GL at this level can render to RGBA16F by itself, while ES 3.0 needs the extension.
    // This only says float colour is worth trying: EnsureScene still checks the finished
    // framebuffer and may set floatBroken.
    caps.floatColor = desktop || GlHasExtension("GL_EXT_color_buffer_float");
    return true;
  }

  // --- Render targets with MSAA

  // The multisampled twin of a render target, or nullptr when it cannot be had.
  GLuint MsaaFbo(GlTexture& gt, int samples) {
    // Returns 0, never a half-built framebuffer, when fewer than 2 samples are left after the
    // limit or the framebuffer is incomplete. PlaceCamera then draws straight into the target's
    // own fbo.
    samples = std::min(samples, caps.maxSamples);
    if (samples < 2) return 0;
    if (gt.msFbo && gt.msSamples == samples) return gt.msFbo;
    gt.DropMsaa();
    ClearGlErrors();
    glGenRenderbuffers(1, &gt.msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, gt.msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, gt.width, gt.height);
    glGenRenderbuffers(1, &gt.msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, gt.msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, gt.width, gt.height);
    glGenFramebuffers(1, &gt.msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, gt.msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gt.msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gt.msDepth);
    bool ok = FramebufferComplete();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
      gt.DropMsaa();
      return 0;
    }
    gt.msSamples = samples;
    return gt.msFbo;
  }

  // --- The screen scene buffer

  // (Re)makes the scene buffer for the screen size and settings. Falls back from
  // MSAA and from float colour when the context refuses them, once, with a log line.
  void EnsureScene(int w, int h, const RenderQuality& q) {
    // The sample count that will really be used: asking for 8 where the context allows 4 gives 4.
    // Anything below 2 becomes 0, which means no multisampling throughout the scene code.
    int samples = q.antiAliasing == AntiAliasing::Msaa && !msaaBroken ? std::min(q.msaaSamples, caps.maxSamples) : 0;
    if (samples < 2) samples = 0;
    bool hdr = q.hdr && caps.floatColor && !floatBroken;
    int ds = q.bloom ? std::clamp(q.bloomDownscale, 1, 8) : 0;
    // The usual way out, taken on each frame where nothing changed. Since a refused setting is
    // already turned off in the values compared here, a fallback buffer matches too and is not
    // rebuilt again and again.
    if (scene.fbo && scene.width == w && scene.height == h && scene.samples == samples && scene.hdr == hdr &&
        scene.bloomDownscale == ds)
      return;
    scene.Drop();
    ClearGlErrors();
    GLenum fmt = hdr ? GL_RGBA16F : GL_RGBA8;
    scene.width = w;
    scene.height = h;
    scene.samples = samples;
    scene.hdr = hdr;
    scene.bloomDownscale = ds;
    // The texture the post passes read. Without MSAA it is attached to scene.fbo and drawn into
    // directly; with MSAA it hangs on resolveFbo and gets its contents from the blit in
    // FinishScene.
    scene.colorTex = MakeColorTexture(fmt, w, h);
    glGenRenderbuffers(1, &scene.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, scene.depth);
    if (samples) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
      glGenRenderbuffers(1, &scene.msColor);
      glBindRenderbuffer(GL_RENDERBUFFER, scene.msColor);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, fmt, w, h);
      glGenFramebuffers(1, &scene.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene.msColor);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene.depth);
      bool ok = FramebufferComplete();
      // Binding moves to resolveFbo here, so the first completeness result had to be taken before
      // this line. Both framebuffers must be complete for MSAA to be used.
      scene.resolveFbo = FboWithTexture(scene.colorTex);
      ok = ok && FramebufferComplete();
      if (!ok) {
        Log::Warning("[Render] multisampled " + std::string(hdr ? "float" : "8-bit") +
                     " scene buffers are not available; using FXAA");
        msaaBroken = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scene.Drop();
        // Starts over with msaaBroken set. Each retry first turns off one feature, MSAA here or
        // float colour below, so the recursion ends after three runs at most.
        EnsureScene(w, h, q);
        return;
      }
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      scene.fbo = FboWithTexture(scene.colorTex);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene.depth);
      if (!FramebufferComplete()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scene.Drop();
        if (hdr) {
          Log::Warning("[Render] float scene buffers are not available; drawing in 8 bits per channel");
          floatBroken = true;
          EnsureScene(w, h, q);
        } else {
          Log::Error("[Render] the scene buffer is incomplete; drawing straight to the screen");
        }
        return;
      }
    }
    if (ds) {
      // Integer division with a floor of 1, so a tiny screen still gets a valid texture. A 1280 x
      // 720 scene with a downscale of 4 blurs at 320 x 180.
      scene.bloomWidth = std::max(1, w / ds);
      scene.bloomHeight = std::max(1, h / ds);
      for (int i = 0; i < 2; ++i) {
        scene.bloomTex[i] = MakeColorTexture(fmt, scene.bloomWidth, scene.bloomHeight);
        scene.bloomFbo[i] = FboWithTexture(scene.bloomTex[i]);
      }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // --- The sun's shadow map

  bool EnsureShadowMap(int size, int cascades) {
    // Returns whether a map of exactly this layout is ready. On failure the map is dropped and
    // PlanShadows leaves shadowCount_ at 0, so the camera is drawn without shadows.
    if (shadow.fbo && shadow.size == size && shadow.cascades == cascades) return true;
    shadow.Drop();
    glGenTextures(1, &shadow.tex);
    glBindTexture(GL_TEXTURE_2D, shadow.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size * cascades, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering of a compared depth texture gives a 2x2 filtered lookup per tap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow.tex, 0);
    GLenum none = GL_NONE;
    // The framebuffer has depth only. Turning off the colour draw and read buffers tells GL that
    // no colour attachment is expected, which some desktop versions need before they call it
    // complete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = FramebufferComplete();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
      Log::Error("[Render] the shadow map cannot be made; no shadows");
      shadow.Drop();
      return false;
    }
    shadow.size = size;
    shadow.cascades = cascades;
    return true;
  }

  // Draws three vertices with no attributes, so the bound program's vertex shader has to make
  // their positions itself. The empty vertex array is there because core desktop GL refuses to
  // draw with none bound. The caller sets program, viewport and textures first.
  void DrawFullScreen() {
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  // Returns the mesh's buffers, making or refilling them only when the mesh's version differs from
  // the one last uploaded. Returns nullptr for a changed mesh that is not valid, so callers must
  // check. An upload leaves vertex array 0 bound, so call it before binding one for drawing.
  GlMesh* Prepare(const Mesh& mesh) {
    auto* gm = dynamic_cast<GlMesh*>(mesh.gpu.get());
    // Buffers made by an earlier renderer (a shared mesh outliving its context) are
    // names in a context that is gone: start again here.
    if (gm && gm->alive.lock() != alive) {
      mesh.gpu.reset();
      gm = nullptr;
    }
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
      // Vertices are interleaved as 12 floats, 48 bytes: position at byte 0, normal at 12, uv at
      // 24 and colour at 32. The fill loop below writes v[0] to v[11] in the same layout, so the
      // two must change together.
      const GLsizei stride = 12 * sizeof(float);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
      // The index buffer binding is stored in the vertex array, so it must be made while vao is
      // bound. Later uploads and draws get it back just by binding vao; the GL_ARRAY_BUFFER
      // binding is not stored that way and is set again before each upload.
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
      // A mesh without colours gets white, so the shader can read the colour attribute for any
      // mesh.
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
    Bounds b = mesh.ComputeBounds();
    gm->boundsCenter = b.center;
    // The length of the extents reaches to the box's corners, so the sphere holds the whole box.
    // It is in local space; CollectItems and PlanShadows scale it by the model matrix.
    gm->boundsRadius = b.extents.Magnitude();
    mesh.gpuVersion = mesh.Version();
    return gm;
  }

  // Returns the texture's GL object, uploading when it is new or its version changed. Unlike the
  // mesh form it does not return nullptr, and callers use the result directly. An upload leaves
  // the texture bound to the active unit.
  GlTexture* Prepare(const Texture& t) {
    auto* gt = dynamic_cast<GlTexture*>(t.gpu.get());
    if (gt && gt->alive.lock() != alive) {
      t.gpu.reset();
      gt = nullptr;
    }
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
      // The framebuffer and depth names are kept across uploads and only their storage is made
      // anew, so a resized target goes on using the same names.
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
      gt->DropMsaa();  // the size may have changed
    } else {
      // Pixel rows run top to bottom, GL's first row is v = 0 at the bottom: upload flipped
      // so v = 0 is the bottom of the picture, as mesh UVs expect (and render targets are).
      size_t row = static_cast<size_t>(t.Width()) * 4;
      flipped.resize(row * t.Height());
      for (int y = 0; y < t.Height(); ++y)
        std::memcpy(&flipped[(t.Height() - 1 - y) * row], &t.Pixels()[y * row], row);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
      // Filtered textures get mipmaps, so tiled ground far away does not shimmer.
      if (t.filter != FilterMode::Point) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      }
    }
    gt->width = t.Width();
    gt->height = t.Height();
    t.gpuVersion = t.Version();
    return gt;
  }
};

// Needs a current GL context of at least the 3.0 level. Returns nullptr with the reason in *error,
// if given, when the version is too low or a program fails to build.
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
  // Room for a typical frame, so the lists rarely grow while drawing. These are not limits: the
  // vectors still grow when more is submitted.
  r->items_.reserve(1024);
  r->gl_->casters.reserve(1024);
  r->gl_->entries.reserve(1024);
  r->gl_->batches.reserve(1024);
  r->gl_->shadowBatches.reserve(1024);
  r->gl_->instanceData.reserve(32 * 2048);
  return r;
}

Renderer::~Renderer() = default;

bool Renderer::IsDesktopGl() const { return gl_->desktop; }

void Renderer::SetScreenSize(int width, int height) {
  // At least 1 x 1, which keeps the divisions by the scene size and the aspect ratio away from
  // zero when a window is minimised.
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void Renderer::SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.0f); }

void Renderer::BeginFrame() {
  items_.clear();
  stats_ = {};
}

// Items without a mesh are dropped here, which is why the later steps use item.mesh without
// checking it. The list stays until the next BeginFrame, so several cameras can draw the same
// items.
void Renderer::Submit(const DrawItem& item) {
  if (item.mesh) items_.push_back(item);
}

RenderCapabilities Renderer::Capabilities() const { return gl_->caps; }

namespace {

// Post effects need the picture in a texture first. With all of them off, the cameras draw
// straight to the screen and FinishScene is not run.
bool UsesSceneBuffer(const RenderQuality& q) {
  return q.antiAliasing != AntiAliasing::None || q.hdr || q.bloom;
}

// Bias and atlas placement: clip space of cascade c to its tile's texture coordinates.
Mat4 ShadowTextureMatrix(const Mat4& viewProj, int cascade, int count) {
  // Cascade c lands in its own column of the shared map. For cascade 1 of 2, x is scaled by 0.25
  // and moved by 0.75, so -1..1 becomes 0.5..1; y and z become 0..1.
  Mat4 b;
  float inv = 1.0f / static_cast<float>(count);
  b.at(0, 0) = 0.5f * inv;
  b.at(0, 3) = (0.5f + static_cast<float>(cascade)) * inv;
  b.at(1, 1) = 0.5f;
  b.at(1, 3) = 0.5f;
  b.at(2, 2) = 0.5f;
  b.at(2, 3) = 0.5f;
  return b * viewProj;
}

}  // namespace

void Renderer::RenderCameras(std::span<const CameraView* const> cameras) {
  sortedCameras_.clear();
  for (const CameraView* c : cameras)
    if (c && c->enabled) sortedCameras_.push_back(c);
  // Lowest depth first, equal depths in the order given (an insertion sort: a
  // handful of cameras, and no buffer to allocate as a stable sort would).
  for (size_t i = 1; i < sortedCameras_.size(); ++i)
    for (size_t j = i; j > 0 && sortedCameras_[j]->depth < sortedCameras_[j - 1]->depth; --j)
      std::swap(sortedCameras_[j], sortedCameras_[j - 1]);
  DrawSorted();
}

void Renderer::RenderCamera(const CameraView& cam) {
  // Drawn even when disabled: a camera kept off and rendered by hand (a preview).
  sortedCameras_.clear();
  sortedCameras_.push_back(&cam);
  DrawSorted();
}

// Draws the sorted cameras. Those without a target texture share one scene buffer when post
// effects are on, and FinishScene puts it on the screen once after the last of them. If the buffer
// cannot be made, sceneBegun stays false and the camera draws directly to the screen.
void Renderer::DrawSorted() {
  Backend& g = *gl_;
  bool post = UsesSceneBuffer(quality_);
  g.sceneBegun = false;
  for (const CameraView* c : sortedCameras_) {
    bool toScene = post && !c->targetTexture;
    if (toScene && !g.sceneBegun) {
      const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenWidth_) * renderScale_)));
      const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenHeight_) * renderScale_)));
      g.EnsureScene(w, h, quality_);
      g.sceneBegun = g.scene.fbo != 0;
      // An inside-out rectangle stands for "nothing drawn yet": PlaceCamera's min and max turn it
      // into the first camera's rectangle, then widen it for each further one. FinishScene skips
      // it if it is still empty.
      g.dirtyX0 = w;
      g.dirtyY0 = h;
      g.dirtyX1 = g.dirtyY1 = 0;
    }
    DrawCamera(*c, toScene && g.sceneBegun);
  }
  if (g.sceneBegun) FinishScene();
  g.sceneBegun = false;
}

// The camera being drawn: where to, and what it sees.
struct Renderer::CameraPass {
  bool toScene = false;
  GLuint fbo = 0, resolveFbo = 0;  // resolveFbo: where a multisampled target resolves to
  bool ownSamples = false;
  int vx = 0, vy = 0, vw = 0, vh = 0;
  float aspect = 1.0f;
  Mat4 viewProj;
  float planes[5][4] = {};  // left, right, bottom, top, far: a visible point has a·p + d >= 0
};

namespace {

float MaxAxisScale(const Mat4& m) {
  return std::max({Vec3{m.at(0, 0), m.at(1, 0), m.at(2, 0)}.Magnitude(),
                   Vec3{m.at(0, 1), m.at(1, 1), m.at(2, 1)}.Magnitude(),
                   Vec3{m.at(0, 2), m.at(1, 2), m.at(2, 2)}.Magnitude()});
}

// The side and far planes of a view-projection matrix (its near plane depends on
// the depth convention; what is behind the camera is beyond a side plane anyway,
// nearly always).
void FrustumPlanes(const Mat4& vp, float planes[5][4]) {
  // Each pair is a matrix row and a sign. A point is inside when -w <= x <= w, so the left plane
  // is row 3 plus row 0 and the right one row 3 minus row 0; y follows the same pattern, and the
  // far plane is row 3 minus row 2.
  const int rows[5][2] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, -1}};
  for (int p = 0; p < 5; ++p) {
    float len = 0.0f;
    for (int c = 0; c < 4; ++c) {
      planes[p][c] = vp.at(3, c) + static_cast<float>(rows[p][1]) * vp.at(rows[p][0], c);
      if (c < 3) len += planes[p][c] * planes[p][c];
    }
    // Scales the plane so that its normal has length 1. The plane equation then gives a distance
    // in world units, which SphereVisible can compare with a radius.
    len = std::sqrt(len);
    if (len > 0.0f)
      for (float& v : planes[p]) v /= len;
  }
}

// Tests the planes one at a time, so a sphere near a corner may pass though it is just outside.
// That costs a needless draw but drops nothing that is in view.
bool SphereVisible(const float planes[5][4], Vec3 c, float r) {
  for (int p = 0; p < 5; ++p)
    if (planes[p][0] * c.x + planes[p][1] * c.y + planes[p][2] * c.z + planes[p][3] < -r) return false;
  return true;
}

// For non-negative floats the bit patterns sort in the same order as the numbers: 1.0 is
// 0x3F800000 and 4.0 is 0x40800000. CollectItems uses this to put squared distances into integer
// sort keys.
std::uint32_t FloatBits(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

// Draws one camera from start to end. Both the camera's and the shadow's batches add to
// instanceData, so both must be planned before the single upload. The shadow map is drawn before
// the camera's target is bound, because DrawShadows changes the framebuffer, viewport and culling
// state.
void Renderer::DrawCamera(const CameraView& cam, bool toScene) {
  CameraPass pass;
  pass.toScene = toScene;
  if (!PlaceCamera(cam, pass)) return;
  CollectItems(cam, pass);
  // Cleared first because PlanShadows sets it only when it succeeds. Left over from another
  // camera, it would make this one sample shadows that were fitted to a different view.
  shadowCount_ = 0;
  bool shadows = quality_.shadows && env_.sun.enabled && env_.sun.shadows && env_.sun.shadowStrength > 0.0f &&
                 !gl_->casters.empty();
  if (shadows) PlanShadows(cam, pass.aspect);
  UploadInstances();
  if (shadowCount_ > 0) DrawShadows();
  ClearTarget(cam, pass);
  DrawSky(cam, pass);
  SetCameraUniforms(cam, pass);
  DrawBatches(pass);
  FinishTarget(pass);
}

// Works out the framebuffer, pixel rectangle, view-projection matrix and culling planes that later
// steps read from pass. Returns false when the rectangle rounds to nothing, and the camera is then
// skipped and not counted.
bool Renderer::PlaceCamera(const CameraView& cam, CameraPass& pass) {
  Backend& g = *gl_;
  int tw = screenWidth_, th = screenHeight_;
  if (cam.targetTexture) {
    GlTexture* gt = g.Prepare(*cam.targetTexture);
    pass.fbo = gt->fbo;
    tw = cam.targetTexture->Width();
    th = cam.targetTexture->Height();
    // A target keeps what it had under a camera that does not clear, which the
    // multisampled twin would not, so only clearing cameras draw multisampled.
    bool clears = cam.clearFlags == ClearFlags::Skybox || cam.clearFlags == ClearFlags::SolidColor;
    // FXAA is a screen pass, so a target gets MSAA for any anti-aliasing setting.
    if (quality_.antiAliasing != AntiAliasing::None && clears) {
      if (GLuint ms = g.MsaaFbo(*gt, quality_.msaaSamples)) {
        // Drawing goes to the multisampled twin, and FinishTarget copies the result into the
        // target's own framebuffer remembered here.
        pass.resolveFbo = pass.fbo;
        pass.fbo = ms;
        pass.ownSamples = true;
      }
    }
  } else if (pass.toScene) {
    pass.fbo = g.scene.fbo;
    tw = g.scene.width;  // the screen at the render scale
    th = g.scene.height;
  }
  ViewRect r = cam.PixelRectIn(tw, th);
  pass.vx = static_cast<int>(std::lround(r.x));
  pass.vy = static_cast<int>(std::lround(r.y));
  pass.vw = static_cast<int>(std::lround(r.width));
  pass.vh = static_cast<int>(std::lround(r.height));
  if (pass.vw <= 0 || pass.vh <= 0) return false;
  ++stats_.cameras;
  if (pass.toScene) {
    g.dirtyX0 = std::min(g.dirtyX0, pass.vx);
    g.dirtyY0 = std::min(g.dirtyY0, pass.vy);
    g.dirtyX1 = std::max(g.dirtyX1, pass.vx + pass.vw);
    g.dirtyY1 = std::max(g.dirtyY1, pass.vy + pass.vh);
  }
  // Taken from the rounded pixel size rather than from cam.Aspect(), so the projection fits the
  // viewport that is really used, including one reduced by the render scale.
  pass.aspect = static_cast<float>(pass.vw) / static_cast<float>(pass.vh);
  pass.viewProj = cam.ProjectionMatrix(pass.aspect) * cam.ViewMatrix();
  FrustumPlanes(pass.viewProj, pass.planes);
  return true;
}

// Appends one instance (its model matrix, and for a lit draw its normal matrix
// and whether it receives shadows) to the frame's instance data.
static void AppendInstance(std::vector<float>& data, const DrawItem& it, bool normals) {
  size_t at = data.size();
  data.resize(at + 32);
  float* d = &data[at];
  // The first 16 floats are the model matrix, the next 16 the normal matrix and flag. The shader's
  // instance block has to use this same layout of 32 floats.
  std::memcpy(d, it.model.m, sizeof it.model.m);
  float* n = d + 16;
  std::fill(n, n + 16, 0.0f);
  if (!normals) return;
  // Inverse transpose of the model's upper 3x3, as the columns of a mat4.
  Mat4 inv = it.model.Inverse();
  // Reading inv with row and column swapped does the transpose. The normal matrix keeps normals at
  // right angles to surfaces under uneven scaling, where the model matrix itself would tilt them.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) n[c * 4 + r] = inv.at(c, r);
  // The normal matrix uses only a 3x3 part, so its free last corner carries the shadow flag.
  n[15] = it.receiveShadows ? 1.0f : 0.0f;
}

// Instance data of a new batch starts where the block may be bound.
static std::uint32_t AlignedInstanceStart(std::vector<float>& data, int align) {
  size_t inst = data.size() / 32;
  // Rounds up to a multiple of align and fills the gap with zeros. With align 2 and 3 instances
  // stored, the next batch starts at instance 4; with 4 stored it also starts at 4 and nothing is
  // added.
  size_t start = (inst + align - 1) / align * align;
  data.resize(start * 32, 0.0f);
  return static_cast<std::uint32_t>(start);
}

// Turns the submitted items into the camera's sorted batches and instance data, and lists possible
// shadow casters on the way. Each mesh that gets past the layer and sky checks is prepared here,
// so the later steps can take mesh.gpu as a ready GlMesh without uploading in the middle of a
// pass.
void Renderer::CollectItems(const CameraView& cam, const CameraPass& pass) {
  Backend& g = *gl_;
  g.entries.clear();
  g.casters.clear();
  g.batches.clear();
  g.instanceData.clear();
  const MaterialDrawState& fallback = g.defaultMaterial.DrawState();
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    const DrawItem& it = items_[i];
    if (!cam.SeesLayer(it.layer)) continue;
    const MaterialDrawState& ms = it.material ? it.material->DrawState() : fallback;
    if (ms.kind == ShaderKind::Sky) continue;
    GlMesh* gm = g.Prepare(*it.mesh);
    if (!gm || gm->indexCount == 0) continue;
    // Opaque items may cast shadows into view from outside it.
    if (it.castShadows && !ms.transparent && (ms.kind == ShaderKind::Lit || ms.kind == ShaderKind::Unlit))
      g.casters.push_back(i);
    Vec3 center = it.model.MultiplyPoint(gm->boundsCenter);
    if (!SphereVisible(pass.planes, center, gm->boundsRadius * MaxAxisScale(it.model))) continue;
    // Limited to 15 bits so that, moved up by 48, it stays clear of bit 63. That bit marks
    // transparent items and puts them after all opaque ones whatever their queue is.
    std::uint64_t queue = static_cast<std::uint64_t>(std::clamp(ms.queue, 0, 32767));
    Vec3 p{it.model.at(0, 3), it.model.at(1, 3), it.model.at(2, 3)};
    std::uint32_t dist = FloatBits((p - cam.position).SqrMagnitude());
    SortEntry e{};
    e.item = i;
    if (!ms.transparent) {
      // Opaque: grouped by state and mesh, so equal ones draw as one.
      e.key = (queue << 48) | (ms.key & 0xFFFFFFFFFFFFull);
      e.key2 = reinterpret_cast<std::uintptr_t>(gm);
    } else {
      // Transparent: back to front.
      e.key = (1ull << 63) | (queue << 48);
      // Taking the distance bits from the maximum makes farther items sort first: squared distance
      // 4 gives 0xBF7FFFFF and 1 gives 0xC07FFFFF. Distance is measured to the item's origin, not
      // to its nearest surface.
      e.key2 = (static_cast<std::uint64_t>(0xFFFFFFFFu - dist) << 32) | (ms.key & 0xFFFFFFFFu);
    }
    g.entries.push_back(e);
  }
  std::sort(g.entries.begin(), g.entries.end());
  // Runs of the same mesh and material state become one instanced draw.
  for (const SortEntry& e : g.entries) {
    const DrawItem& it = items_[e.item];
    const MaterialDrawState& ms = it.material ? it.material->DrawState() : fallback;
    GlMesh* gm = static_cast<GlMesh*>(it.mesh->gpu.get());
    Batch* b = g.batches.empty() ? nullptr : &g.batches.back();
    // A new batch starts when the mesh or state changes or the instance block is full. The sort
    // key alone is not enough, as two materials may share key bits, so SameAs makes the final
    // decision. Since only neighbours are joined, transparent items keep their back-to-front
    // order.
    if (!b || b->mesh != gm || b->count >= static_cast<std::uint32_t>(glsrc::kMaxInstances) ||
        !(b->state == &ms || b->state->SameAs(ms))) {
      Batch nb;
      nb.mesh = gm;
      nb.state = &ms;
      nb.first = AlignedInstanceStart(g.instanceData, g.instanceAlign);
      g.batches.push_back(nb);
      // Fetched again after push_back, because growing the vector may have moved the batches.
      b = &g.batches.back();
    }
    AppendInstance(g.instanceData, it, true);
    ++b->count;
  }
}

// Fits each cascade to its part of the view and appends the casters' batches to the shared
// instance data. Must run after CollectItems, which clears that data and fills casters, and before
// UploadInstances.
void Renderer::PlanShadows(const CameraView& cam, float aspect) {
  Backend& g = *gl_;
  // At most 2, the size of shadowBatchEnd and the number of matrices that fit in shadowMatrices.
  // Raising the limit means enlarging these too.
  int cascades = std::clamp(quality_.shadowCascades, 1, 2);
  int size = std::clamp(quality_.shadowMapSize, 256, 4096);
  if (!g.EnsureShadowMap(size, cascades)) return;
  g.shadowBatches.clear();
  float farEnd = std::min(quality_.shadowDistance, cam.farClip);
  for (int c = 0; c < cascades; ++c) {
    float from = CascadeSplit(c - 1, cascades, cam.nearClip, farEnd);
    float to = CascadeSplit(c, cascades, cam.nearClip, farEnd);
    ShadowCascade sc = FitShadowCascade(cam, aspect, from, to, env_.sun.direction, size);
    shadowCascades_[c] = sc;
    Mat4 tm = ShadowTextureMatrix(sc.viewProj, c, cascades);
    std::memcpy(&g.shadowMatrices[c * 16], tm.m, sizeof tm.m);
    // Only the casters in the cascade's box, sideways and towards the light: by mesh.
    g.entries.clear();
    for (std::uint32_t idx : g.casters) {
      const DrawItem& it = items_[idx];
      const GlMesh* gm = static_cast<const GlMesh*>(it.mesh->gpu.get());
      Vec3 ndc = sc.viewProj.MultiplyPoint(it.model.MultiplyPoint(gm->boundsCenter));
      // The bounding radius in the cascade's clip units. A caster of radius 2 in a cascade of
      // radius 20 gives 0.1, so with its centre at x = 1.05 it still reaches in to 0.95 and is
      // kept.
      float rn = gm->boundsRadius * MaxAxisScale(it.model) / sc.radius;
      if (ndc.x - rn > 1.0f || ndc.x + rn < -1.0f || ndc.y - rn > 1.0f || ndc.y + rn < -1.0f) continue;
      if (ndc.z - rn > 1.0f) continue;  // beyond the receivers
      g.entries.push_back(SortEntry{reinterpret_cast<std::uintptr_t>(gm), 0, idx});
    }
    std::sort(g.entries.begin(), g.entries.end());
    for (const SortEntry& e : g.entries) {
      const DrawItem& it = items_[e.item];
      GlMesh* gm = static_cast<GlMesh*>(it.mesh->gpu.get());
      // Looks only at batches of this cascade. Without the size test, cascade 1 could add its
      // first casters to the last batch of cascade 0, and they would be drawn into the wrong part
      // of the map.
      Batch* b =
          g.shadowBatches.size() > static_cast<size_t>(c ? g.shadowBatchEnd[0] : 0) ? &g.shadowBatches.back() : nullptr;
      if (!b || b->mesh != gm || b->count >= static_cast<std::uint32_t>(glsrc::kMaxInstances)) {
        Batch nb;
        nb.mesh = gm;
        nb.first = AlignedInstanceStart(g.instanceData, g.instanceAlign);
        g.shadowBatches.push_back(nb);
        b = &g.shadowBatches.back();
      }
      AppendInstance(g.instanceData, it, false);
      ++b->count;
    }
    g.shadowBatchEnd[c] = static_cast<int>(g.shadowBatches.size());
  }
  // Set last, once all cascades are planned; a value above 0 is what lets the drawing steps use
  // the shadow map.
  shadowCount_ = cascades;
}

void Renderer::UploadInstances() {
  Backend& g = *gl_;
  if (g.instanceData.empty()) return;
  // A whole block past the last batch's start, as every bind covers one.
  size_t used = g.instanceData.size();
  // The padding is there for the upload alone and is cut off again afterwards. Without it, the
  // range bound for a short last batch would run past the end of the buffer.
  g.instanceData.resize(used + glsrc::kInstanceBlockBytes / sizeof(float), 0.0f);
  glBindBuffer(GL_UNIFORM_BUFFER, g.instanceUbo);
  glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(g.instanceData.size() * sizeof(float)), g.instanceData.data(),
               GL_STREAM_DRAW);
  g.instanceData.resize(used);
}

static void BindInstances(GLuint ubo, const Batch& b) {
  // first counts instances and GL wants bytes, 32 floats of 4 bytes each: instance 4 starts at
  // byte 512. AlignedInstanceStart has already made this a multiple of the alignment GL demands.
  glBindBufferRange(GL_UNIFORM_BUFFER, 0, ubo, static_cast<GLintptr>(b.first) * 128, glsrc::kInstanceBlockBytes);
}

// Draws the planned shadow batches into the shared depth map, one square tile per cascade. It
// leaves culling off and its own framebuffer bound, so ClearTarget and DrawBatches set those
// again.
void Renderer::DrawShadows() {
  Backend& g = *gl_;
  int cascades = shadowCount_;
  int size = g.shadow.size;
  glBindFramebuffer(GL_FRAMEBUFFER, g.shadow.fbo);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, size * cascades, size);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // wings and planes are one sheet thick
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away from the light, more on steep surfaces, so that a lit
  // surface does not shadow itself through rounding. Turned off again below, as the camera's pass
  // must not be shifted.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(g.depthProgram);
  GLuint vao = ~0u;
  for (int c = 0; c < cascades; ++c) {
    // Moves drawing to this cascade's tile. Triangles are clipped to the cascade's clip volume, so
    // they do not spill into the tile next to it.
    glViewport(c * size, 0, size, size);
    glUniformMatrix4fv(g.depthViewProj, 1, GL_FALSE, shadowCascades_[c].viewProj.m);
    for (int i = c ? g.shadowBatchEnd[0] : 0; i < g.shadowBatchEnd[c]; ++i) {
      const Batch& b = g.shadowBatches[static_cast<size_t>(i)];
      BindInstances(g.instanceUbo, b);
      if (b.mesh->vao != vao) glBindVertexArray(vao = b.mesh->vao);
      glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(b.count));
      ++stats_.shadowDrawCalls;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

void Renderer::ClearTarget(const CameraView& cam, const CameraPass& pass) {
  glBindFramebuffer(GL_FRAMEBUFFER, pass.fbo);
  glViewport(pass.vx, pass.vy, pass.vw, pass.vh);
  glEnable(GL_SCISSOR_TEST);  // clears stay inside the camera's rectangle
  glScissor(pass.vx, pass.vy, pass.vw, pass.vh);
  // glClear obeys the write masks, so both are opened first; otherwise a mask left closed by an
  // earlier pass would silently keep the old contents.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (cam.clearFlags == ClearFlags::Skybox || cam.clearFlags == ClearFlags::SolidColor) {
    Color bg = cam.backgroundColor;
    // In the scene buffer alpha is the glow mask, so the background starts at 0. Elsewhere it is
    // real opacity, and the camera's own alpha is kept.
    glClearColor(bg.r, bg.g, bg.b, pass.toScene ? 0.0f : bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clearFlags == ClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
}

// The sun's direction is the way its light travels, while the shaders are given the way back to
// the light.
Vec3 Renderer::ToLight() const { return -env_.sun.direction.Normalized(); }
// A disabled sun becomes black light, so the shaders need no separate switch for it.
Color Renderer::LightColor() const { return env_.sun.enabled ? env_.sun.color * env_.sun.intensity : Color::Black(); }

void Renderer::DrawSky(const CameraView& cam, const CameraPass& pass) {
  if (cam.clearFlags != ClearFlags::Skybox || !env_.skybox) return;
  Backend& g = *gl_;
  const Material& m = *env_.skybox;
  const FogSettings& fog = env_.fog;
  // The sky is drawn first and with the depth test off, which also stops depth writes. The depth
  // buffer stays at its cleared value, and everything drawn later covers the sky.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(g.skyProgram);
  // The inverse lets the sky shader go from a screen position back to a direction in the world, so
  // no sky mesh is needed.
  glUniformMatrix4fv(g.sky.invViewProj, 1, GL_FALSE, pass.viewProj.Inverse().m);
  Uniform3(g.sky.cameraPos, cam.position);
  Uniform3(g.sky.skyColor, m.GetColor("_SkyColor"));
  Uniform3(g.sky.horizonColor, m.GetColor("_HorizonColor"));
  Uniform3(g.sky.groundColor, m.GetColor("_GroundColor"));
  glUniform1f(g.sky.exponent, m.HasProperty("_Exponent") ? m.GetFloat("_Exponent") : 1.5f);
  Uniform3(g.sky.sunDir, ToLight());
  Uniform3(g.sky.sunColor, LightColor());
  glUniform1f(g.sky.sunSize, env_.sun.enabled && m.HasProperty("_SunSize") ? m.GetFloat("_SunSize") : 0.0f);
  bool clouds = quality_.skyClouds && m.HasProperty("_CloudCover");
  // A cover of -1 stands for "no clouds", which differs from a material whose cover is set to 0.
  glUniform1f(g.sky.cloudCover, clouds ? m.GetFloat("_CloudCover") : -1.0f);
  Uniform3(g.sky.cloudColor, m.GetColor("_CloudColor"));
  glUniform1f(g.sky.cloudScale, m.HasProperty("_CloudScale") ? m.GetFloat("_CloudScale") : 1.0f);
  float melt = fog.mode != FogMode::None && m.HasProperty("_FogBlend") ? m.GetFloat("_FogBlend") : 0.0f;
  glUniform4f(g.sky.fog, fog.color.r, fog.color.g, fog.color.b, melt);
  glUniform1i(g.sky.glowMask, pass.toScene ? 1 : 0);
  g.DrawFullScreen();
  ++stats_.drawCalls;
}

// Sets what stays the same for all of the camera's batches. It runs after DrawSky, which switches
// to another program and turns the depth test off.
void Renderer::SetCameraUniforms(const CameraView& cam, const CameraPass& pass) {
  Backend& g = *gl_;
  const FogSettings& fog = env_.fog;
  glUseProgram(g.mainProgram);
  glUniformMatrix4fv(g.u.viewProj, 1, GL_FALSE, pass.viewProj.m);
  Uniform3(g.u.cameraPos, cam.position);
  Uniform3(g.u.cameraFwd, cam.Forward());
  Uniform3(g.u.lightDir, ToLight());
  Uniform3(g.u.lightColor, LightColor());
  Uniform3(g.u.ambient, env_.ambient);
  Color skyTint = Color::Black();
  if (env_.skybox) skyTint = env_.skybox->GetColor("_HorizonColor") * 0.35f;
  Uniform3(g.u.skyTint, skyTint);
  glUniform1i(g.u.fogMode, static_cast<int>(fog.mode));
  Uniform3(g.u.fogColor, fog.color);
  glUniform3f(g.u.fogParams, fog.start, fog.end, fog.density);
  // In the scene buffer opaque surfaces write their glow mask as alpha; blended ones
  // write their own alpha, which the blend weighs their colour by (the blend leaves
  // the mask alone). Switched with the blend state in DrawBatches.
  glUniform1i(g.u.alphaMode, pass.toScene ? 1 : 0);
  glUniform1i(g.u.tex, 0);
  glUniform1i(g.u.shadowMap, 1);
  glUniform1i(g.u.shadowCascades, shadowCount_);
  // The shadow sampler's unit holds the shadow map or nothing: WebGL refuses a draw
  // whose shadow sampler meets a colour texture (the post passes leave one there),
  // even where the shader never samples it.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowCount_ > 0 ? g.shadow.tex : 0);
  if (shadowCount_ > 0) {
    glUniformMatrix4fv(g.u.shadowMatrix, 2, GL_FALSE, g.shadowMatrices);
    float farEnd = std::min(quality_.shadowDistance, cam.farClip);
    // The end of the first cascade and the end of all shadows. farEnd is computed exactly as in
    // PlanShadows, and the two must stay equal or the shader would pick a cascade that was fitted
    // to other distances.
    glUniform2f(g.u.shadowSplits, CascadeSplit(0, shadowCount_, cam.nearClip, farEnd), farEnd);
    // One texel across the whole map, not across one tile: with size 2048 and two cascades it is
    // 1/4096.
    float texelU = 1.0f / static_cast<float>(g.shadow.size * g.shadow.cascades);
    glUniform3f(g.u.shadowParams, texelU, Clamp01(env_.sun.shadowStrength), shadowCascades_[0].texelSize * 1.5f);
    glUniform1i(g.u.shadowTaps, quality_.shadowPcfTaps);
  }
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The camera flips Z to look along +Z, which turns outward faces clockwise on screen.
  glFrontFace(GL_CW);
}

// Draws the batches in their sorted order and touches GL state only when it differs from the last
// batch. A step that changes program, blending, culling, texture or vertex array inside this loop
// must update st as well, or later batches will trust a stale value.
void Renderer::DrawBatches(const CameraPass& pass) {
  Backend& g = *gl_;
  PassState st;
  for (const Batch& b : g.batches) {
    const MaterialDrawState& m = *b.state;
    int blend = m.blend == BlendMode::Opaque ? 0 : static_cast<int>(m.blend) + 1;
    if (blend != st.blend) {
      st.blend = blend;
      glUniform1i(g.u.alphaMode, pass.toScene && blend == 0 ? 1 : 0);
      if (blend == 0) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      } else {
        glEnable(GL_BLEND);
        // In the scene buffer alpha holds the glow mask, which blended surfaces leave alone.
        GLenum srcA = pass.toScene ? GL_ZERO : GL_ONE;
        GLenum dstA = pass.toScene ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
        if (m.blend == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, srcA, dstA);
        // Blended surfaces are tested against depth but do not write it, so one does not hide
        // another that is drawn after it.
        glDepthMask(GL_FALSE);
      }
    }
    int cull = m.cullBackFaces ? 1 : 0;
    if (cull != st.cull) {
      st.cull = cull;
      if (cull) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
    }
    // Comparing pointers first saves the full comparison. Equal states from two different
    // materials also count as unchanged, so their uniforms are not sent twice.
    if (st.material != &m && !(st.material && st.material->SameAs(m))) {
      st.material = &m;
      const float values[16] = {m.color.r,
                                m.color.g,
                                m.color.b,
                                m.color.a,
                                m.texScale.x,
                                m.texScale.y,
                                m.texOffset.x,
                                m.texOffset.y,
                                m.emission.r,
                                m.emission.g,
                                m.emission.b,
                                m.gloss,
                                m.kind == ShaderKind::Lit ? 1.0f : 0.0f,
                                m.blend == BlendMode::Additive ? 1.0f : 0.0f,
                                0,
                                0};
      // Four vec4s: colour, then texture scale and offset, then emission with gloss, then the lit
      // and additive flags. The order has to match what the shader reads from u_material.
      glUniform4fv(g.u.material, 4, values);
    }
    // Materials without a texture sample a white one, so the shader has a single path and the
    // colour comes through unchanged.
    GlTexture* gt = g.Prepare(m.texture ? *m.texture : *g.white);
    if (gt->tex != st.texture) glBindTexture(GL_TEXTURE_2D, st.texture = gt->tex);
    BindInstances(g.instanceUbo, b);
    if (b.mesh->vao != st.vao) glBindVertexArray(st.vao = b.mesh->vao);
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(b.count);
    stats_.triangles += static_cast<std::int64_t>(b.mesh->indexCount / 3) * b.count;
  }
}

void Renderer::FinishTarget(const CameraPass& pass) {
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (pass.ownSamples) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pass.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pass.resolveFbo);
    // Source and destination rectangles are the same, as a multisampled resolve may not scale in
    // ES. Only the camera's rectangle is copied, so other cameras' parts of the target stay as
    // they were. Depth is not carried over.
    glBlitFramebuffer(pass.vx, pass.vy, pass.vx + pass.vw, pass.vy + pass.vh, pass.vx, pass.vy, pass.vx + pass.vw,
                      pass.vy + pass.vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Takes the finished scene buffer to the screen: resolve MSAA, extract and blur the bright parts,
// then composite. Work on the full-size picture is limited to the rectangle the cameras drew in,
// so the rest of the screen keeps its contents.
void Renderer::FinishScene() {
  Backend& g = *gl_;
  SceneBuffer& sb = g.scene;
  int x0 = std::max(0, g.dirtyX0), y0 = std::max(0, g.dirtyY0);
  int x1 = std::min(sb.width, g.dirtyX1), y1 = std::min(sb.height, g.dirtyY1);
  if (x1 <= x0 || y1 <= y0) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  if (sb.samples) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sb.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sb.resolveFbo);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    ++stats_.postPasses;
  }
  glActiveTexture(GL_TEXTURE0);
  float bloomIntensity = quality_.bloom && sb.bloomFbo[0] ? std::max(0.0f, env_.bloom.intensity) : 0.0f;
  if (bloomIntensity > 0.0f) {
    // Bright pass into the small buffer, then blur it there.
    glBindFramebuffer(GL_FRAMEBUFFER, sb.bloomFbo[0]);
    glViewport(0, 0, sb.bloomWidth, sb.bloomHeight);
    glUseProgram(g.prefilterProgram);
    glUniform4f(g.prefilter.srcRect, 0, 0, 1, 1);
    glUniform1i(g.prefilter.src, 0);
    // The sampling offset grows with the reduction, so the taps spread over the area one small
    // pixel stands for. A downscale of 4 gives an offset of 1 scene texel, a downscale of 2 gives
    // half a texel.
    float off = static_cast<float>(sb.bloomDownscale) * 0.25f;
    glUniform2f(g.prefilter.texel, off / static_cast<float>(sb.width), off / static_cast<float>(sb.height));
    glUniform2f(g.prefilter.threshold, env_.bloom.threshold, std::max(0.001f, env_.bloom.softKnee));
    glBindTexture(GL_TEXTURE_2D, sb.colorTex);
    g.DrawFullScreen();
    ++stats_.postPasses;
    glUseProgram(g.blurProgram);
    glUniform4f(g.blur.srcRect, 0, 0, 1, 1);
    glUniform1i(g.blur.src, 0);
    // Each pass blurs sideways from buffer 0 into 1, then up and down from 1 back into 0. Since
    // both halves always run, the result ends in bloomTex[0], the one the composite reads.
    for (int pass = 0; pass < std::max(1, quality_.bloomBlurPasses); ++pass) {
      for (int dir = 0; dir < 2; ++dir) {
        glBindFramebuffer(GL_FRAMEBUFFER, sb.bloomFbo[1 - dir]);
        glBindTexture(GL_TEXTURE_2D, sb.bloomTex[dir]);
        glUniform2f(g.blur.step, dir == 0 ? 1.0f / static_cast<float>(sb.bloomWidth) : 0.0f,
                    dir == 1 ? 1.0f / static_cast<float>(sb.bloomHeight) : 0.0f);
        g.DrawFullScreen();
        ++stats_.postPasses;
      }
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Up to the screen's own size (the same size at full render scale).
  glViewport(0, 0, screenWidth_, screenHeight_);
  glEnable(GL_SCISSOR_TEST);
  const float sx = static_cast<float>(screenWidth_) / static_cast<float>(sb.width);
  const float sy = static_cast<float>(screenHeight_) / static_cast<float>(sb.height);
  // Rounds the start down and the end up so that no edge pixel is missed. For a scene 750 wide on
  // a screen 1000 wide, 100..500 becomes 133.3..666.7, so the scissor starts at 133 and is 534
  // wide.
  const int sx0 = static_cast<int>(std::floor(static_cast<float>(x0) * sx));
  const int sy0 = static_cast<int>(std::floor(static_cast<float>(y0) * sy));
  glScissor(sx0, sy0, static_cast<int>(std::ceil(static_cast<float>(x1) * sx)) - sx0,
            static_cast<int>(std::ceil(static_cast<float>(y1) * sy)) - sy0);
  glUseProgram(g.compositeProgram);
  glUniform4f(g.composite.srcRect, 0, 0, 1, 1);
  glUniform1i(g.composite.scene, 0);
  glUniform1i(g.composite.bloom, 1);
  glUniform2f(g.composite.texel, 1.0f / static_cast<float>(sb.width), 1.0f / static_cast<float>(sb.height));
  glUniform1f(g.composite.bloomIntensity, bloomIntensity);
  // FXAA also stands in for MSAA when the scene buffer ended up without samples, so asking for
  // MSAA still gives smoothed edges.
  bool fxaa = quality_.antiAliasing == AntiAliasing::Fxaa ||
              (quality_.antiAliasing == AntiAliasing::Msaa && sb.samples == 0);
  glUniform1i(g.composite.fxaa, fxaa ? 1 : 0);
  // An exposure of zero or less is taken as not set and replaced by 1, which leaves the brightness
  // unchanged.
  glUniform1f(g.composite.exposure, env_.exposure > 0.0f ? env_.exposure : 1.0f);
  glUniform1i(g.composite.toneMap, sb.hdr ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, sb.colorTex);
  glActiveTexture(GL_TEXTURE1);
  // The bloom sampler is always given a valid texture. With bloom off, the scene texture fills the
  // slot and its share is multiplied by an intensity of 0.
  glBindTexture(GL_TEXTURE_2D, bloomIntensity > 0.0f ? sb.bloomTex[0] : sb.colorTex);
  glActiveTexture(GL_TEXTURE0);
  g.DrawFullScreen();
  ++stats_.postPasses;
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
}

// Uploads the texture first if needed, so the name is ready to use. It still belongs to the
// texture: callers must not delete it or keep it after the texture or the renderer is gone.
unsigned Renderer::NativeTextureHandle(const Texture& texture) { return gl_->Prepare(texture)->tex; }

// Blocks until the GPU has carried out all commands so far, so it costs time in a normal frame
// loop.
void Renderer::FinishFrame() { glFinish(); }

// Reads the screen, or the given target, as a picture. Call it after the cameras are drawn: by
// then multisampled drawing has been resolved into the framebuffer read here. Preparing a target
// that was never drawn makes its storage first.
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
