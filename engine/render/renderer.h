#pragma once
// The renderer: callers submit draw items each frame and render cameras. It needs
// a current GL (ES 3.0 or desktop 3.3) context; no GL type shows here.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/image/image.h"
#include "engine/render/camera_view.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_environment.h"
#include "engine/render/render_quality.h"
#include "engine/render/shadow_fit.h"

namespace hw {

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // nullptr: the default material
  Mat4 model;
  int layer = 0;  // 0..31, matched against the camera's culling mask
  bool castShadows = true;     // drawn into the sun's shadow map (opaque surfaces only)
  bool receiveShadows = true;
};

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;  // instanced draws count once
  int instances = 0;  // items drawn (each copy of an instanced draw)
  std::int64_t triangles = 0;
  int shadowDrawCalls = 0;  // casters drawn into shadow maps
  int postPasses = 0;       // full-screen passes (resolve, bloom, tone map)
};

// What the context lets the renderer do (known once a renderer exists).
struct RenderCapabilities {
  int maxSamples = 0;        // multisampled colour buffers of the scene format
  bool floatColor = false;   // half-float colour buffers are renderable
};

class Renderer {
 public:
  // Uses the context current on this thread. nullptr and a reason when the
  // shaders do not build (or the context is too old).
  static std::unique_ptr<Renderer> Create(std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The window's drawable size, used by cameras without a target texture.
  void SetScreenSize(int width, int height);
  void SetEnvironment(const RenderEnvironment& env) { env_ = env; }
  const RenderEnvironment& Environment() const { return env_; }
  // Anti-aliasing, shadows, HDR and bloom for cameras that draw to the screen
  // (render textures get MSAA for any anti-aliasing setting, and shadows; no tone
  // map or bloom, their pixels are read as they are).
  // Settings the context cannot do fall back as render_quality.h says.
  void SetQuality(const RenderQuality& quality) { quality_ = quality; }
  // The resolution screen cameras draw the 3D scene at, as a fraction of the screen
  // (0.5..1; see render_scale.h), where a scene buffer is in use (any screen effect
  // on): the composite scales it up to the screen. The UI is drawn afterwards at
  // the screen's own resolution.
  void SetRenderScale(float scale);
  float RenderScale() const { return renderScale_; }
  const RenderQuality& Quality() const { return quality_; }
  RenderCapabilities Capabilities() const;

  // Starts a new list of draw items (storage is reused between frames).
  void BeginFrame();
  // Pointers must stay valid until the cameras have rendered.
  void Submit(const DrawItem& item);
  size_t SubmittedCount() const { return items_.size(); }

  // Every enabled camera, lowest depth first, into its viewport or target. With
  // any screen effect on, screen cameras draw into one scene buffer that is
  // resolved, bloomed and tone-mapped to the screen after the last of them.
  void RenderCameras(std::span<const CameraView* const> cameras);
  // One camera now, enabled or not, e.g. a preview into a render texture (a screen
  // camera is finished to the screen at once, inside its own rectangle).
  void RenderCamera(const CameraView& camera);

  // Waits until the GL has done every command of the frame. A window's swap does
  // this; a frame that is never shown (an off-screen surface) must call it, or
  // the driver keeps every frame's buffers queued.
  void FinishFrame();
  // The whole screen (nullptr) or a render texture, as RGBA8 with the top row first.
  Image ReadPixels(const RenderTexture* target = nullptr);
  // The GL texture name of a texture, uploaded (or, for a render target, allocated)
  // first if needed, for passes that draw it themselves, such as the UI. A render
  // target's first row is its bottom one; plain textures are stored flipped the
  // same way (v = 0 is the picture's bottom row). Valid while this renderer lives.
  unsigned NativeTextureHandle(const Texture& texture);
  RenderStats Stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }
  bool IsDesktopGl() const;

  struct Backend;

 private:
  Renderer() = default;
  struct CameraPass;
  void DrawSorted();  // sortedCameras_, in order
  // One camera, in these steps (each a member below, in order):
  void DrawCamera(const CameraView& camera, bool toSceneBuffer);
  // Where the camera draws (framebuffer, viewport) and what it sees; false when
  // its rectangle is empty.
  bool PlaceCamera(const CameraView& camera, CameraPass& pass);
  // The visible items sorted into instanced batches (by state and mesh; the
  // transparent ones back to front), and the opaque items that cast shadows.
  void CollectItems(const CameraView& camera, const CameraPass& pass);
  // The sun's cascades and the casters each sees, batched by mesh.
  void PlanShadows(const CameraView& camera, float aspect);
  // Every batch's instance matrices in one buffer upload.
  void UploadInstances();
  void DrawShadows();
  void ClearTarget(const CameraView& camera, const CameraPass& pass);
  void DrawSky(const CameraView& camera, const CameraPass& pass);
  // Camera, light, fog and shadow values of the main program, once per camera.
  void SetCameraUniforms(const CameraView& camera, const CameraPass& pass);
  // The batches, setting only the state that changes from one to the next.
  void DrawBatches(const CameraPass& pass);
  // Resolves a multisampled target and leaves the GL as the other passes expect.
  void FinishTarget(const CameraPass& pass);
  Vec3 ToLight() const;
  Color LightColor() const;
  void FinishScene();
  std::unique_ptr<Backend> gl_;
  RenderEnvironment env_;
  RenderQuality quality_;
  ShadowCascade shadowCascades_[2];
  int shadowCount_ = 0;  // cascades drawn for the camera being rendered
  std::vector<DrawItem> items_;
  std::vector<const CameraView*> sortedCameras_;
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  float renderScale_ = 1.0f;
  RenderStats stats_;
};

}  // namespace hw
