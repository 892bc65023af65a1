#pragma once
// A camera as data: where it is, how it projects, what it clears to and where
// it draws. All conversions are plain math, usable without a GL context.
//
// The camera looks along its local +Z with +Y up (a camera at z = -10 with no
// rotation sees the origin, +X to the right). Screen points are in pixels of the
// camera's target with (0, 0) at the bottom-left and y up; their z is the distance
// along the camera's forward axis in world units (negative behind the camera).
#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace hw {

enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

struct ViewRect {
  float x = 0, y = 0, width = 1, height = 1;
};

struct Ray {
  Vec3 origin{};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class CameraView {
 public:
  Vec3 position{0, 0, -10};
  Quat rotation = Quat::Identity();

  bool orthographic = false;
  float fieldOfView = 60.0f;  // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height in world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;

  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: layer n is drawn
  ViewRect rect;        // normalised 0..1 part of the target (split screen)
  float depth = 0.0f;   // lower depth draws first
  bool enabled = true;
  // Draws into this texture instead of the screen when set.
  std::shared_ptr<RenderTexture> targetTexture;

  // The screen's drawable size; the target texture's size wins when one is set.
  void SetScreenSize(int width, int height);
  int TargetWidth() const;
  int TargetHeight() const;
  // The viewport in target pixels, from the bottom-left, clipped to the target.
  ViewRect PixelRect() const;
  // The same for a target of the given size (the renderer passes its screen size).
  ViewRect PixelRectIn(int targetWidth, int targetHeight) const;
  float Aspect() const;
  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

  Vec3 Forward() const { return rotation * Vec3::Forward(); }
  Vec3 Up() const { return rotation * Vec3::Up(); }
  Vec3 Right() const { return rotation * Vec3::Right(); }

  // World to GL eye space (looking down -Z), and eye space to GL clip space.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  // x, y in pixels, z the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Viewport points are 0..1 across the camera's own rectangle.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec2 screen) const;

 private:
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
};

}  // namespace hw
