#pragma once
// A camera in the scene: the view settings as fields, its pose from the object's
// transform. It renders through the installed render pass (render_pass.h); the
// screen-point conversions work without one.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/camera_view.h"
#include "engine/scene_render/enabled_list.h"

namespace hw {

class Camera : public Component {
 public:
  Camera() = default;

  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  ClearFlags clearFlags = ClearFlags::Skybox;  // 0 sky, 1 solid colour, 2 depth only, 3 nothing
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  std::int32_t cullingMask = -1;  // bit n set: layer n is drawn
  ViewRect rect;                   // normalised part of the target (split screen)
  float depth = 0.0f;              // lower depth draws first
  std::shared_ptr<RenderTexture> targetTexture;

  // The first enabled camera on an active object tagged "MainCamera"; nullptr when none.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  // The same into a reused list (no allocation once it has grown).
  static void GetAllCameras(std::vector<Camera*>& out);
  static int allCamerasCount();
  // The drawable size cameras without a target texture draw into; the window loop
  // keeps it current so every camera's aspect follows resizes.
  static void SetScreenSize(int width, int height);
  static int ScreenWidth();
  static int ScreenHeight();

  // The view as the renderer takes it, brought up to date with the fields and the transform.
  const CameraView& View();
  int pixelWidth();
  int pixelHeight();
  float aspect();

  // Screen points are pixels of the target, (0, 0) at the bottom-left; z is the
  // distance in front of the camera (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world);
  Vec3 ScreenToWorldPoint(Vec3 screen);
  Vec3 WorldToViewportPoint(Vec3 world);
  Vec3 ViewportToWorldPoint(Vec3 viewport);
  Ray ScreenPointToRay(Vec2 screen);

  // Renders this camera now (a preview into its target texture); nothing without a
  // render pass or GL context.
  void Render();

  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraView view_;
  EnabledList<Camera> listing_;
};

}  // namespace hw
