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

namespace hw {

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // nullptr: the default material
  Mat4 model;
  int layer = 0;  // 0..31, matched against the camera's culling mask
};

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  std::int64_t triangles = 0;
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

  // Starts a new list of draw items (storage is reused between frames).
  void BeginFrame();
  // Pointers must stay valid until the cameras have rendered.
  void Submit(const DrawItem& item);
  size_t SubmittedCount() const { return items_.size(); }

  // Every enabled camera, lowest depth first, into its viewport or target.
  void RenderCameras(std::span<const CameraView* const> cameras);
  // One camera now, e.g. a preview into a render texture.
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
  std::unique_ptr<Backend> gl_;
  RenderEnvironment env_;
  std::vector<DrawItem> items_;
  std::vector<const CameraView*> sortedCameras_;
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  RenderStats stats_;
};

}  // namespace hw
