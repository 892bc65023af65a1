/*
 * Turns a camera's fields into a pixel viewport, view and projection matrices, and conversions
 * between world, viewport and screen points. Screen conversions go through viewport space:
 * PixelRect supplies the offset and size, and the viewport functions apply the lens and the pose.
 * ViewportToWorldPoint undoes WorldToViewportPoint step by step, so a change to the scaling in one
 * must be mirrored in the other.
 */
#include "engine/render/camera_view.h"

#include <algorithm>

namespace hw {

void CameraView::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

int CameraView::TargetWidth() const { return targetTexture ? targetTexture->Width() : screenWidth_; }
int CameraView::TargetHeight() const { return targetTexture ? targetTexture->Height() : screenHeight_; }

ViewRect CameraView::PixelRect() const { return PixelRectIn(TargetWidth(), TargetHeight()); }

ViewRect CameraView::PixelRectIn(int targetWidth, int targetHeight) const {
  // Both edges are clamped, not the size, so a rect hanging off the target loses its outside part:
  // x = -0.25 with width 0.5 gives edges 0 and 0.25, which is 320 of 1280 pixels.
  float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
  float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
  float w = static_cast<float>(targetWidth), h = static_cast<float>(targetHeight);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float CameraView::Aspect() const {
  ViewRect r = PixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 CameraView::ViewMatrix() const {
  // The camera looks along +Z; GL eye space looks along -Z, hence the flip.
  Mat4 flip;
  flip.at(2, 2) = -1.0f;
  return flip * Mat4::TRS(position, rotation, Vec3::One()).Inverse();
}

Mat4 CameraView::ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

Mat4 CameraView::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect;
    return Mat4::Ortho(-w, w, -h, h, nearClip, farClip);
  }
  return Mat4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

Vec3 CameraView::WorldToViewportPoint(Vec3 world) const {
  Vec3 local = rotation.Inverse() * (world - position);  // camera space, +Z forward
  float depthAlong = local.z;
  float x, y;
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * Aspect();
    x = local.x / w;
    y = local.y / h;
  } else {
    // Half the view height at distance 1: with a fieldOfView of 90, t is 1, so a point at z = 10
    // reaches the top edge at local y = 10.
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // Behind the camera the division mirrors the point, as projection does.
    float z = depthAlong != 0.0f ? depthAlong : 1e-6f;
    x = local.x / (z * t * Aspect());
    y = local.y / (z * t);
  }
  return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, depthAlong};
}

Vec3 CameraView::ViewportToWorldPoint(Vec3 v) const {
  float x = v.x * 2.0f - 1.0f, y = v.y * 2.0f - 1.0f, z = v.z;
  Vec3 local;
  if (orthographic) {
    local = {x * orthographicSize * Aspect(), y * orthographicSize, z};
  } else {
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    local = {x * z * t * Aspect(), y * z * t, z};
  }
  return position + rotation * local;
}

Vec3 CameraView::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  ViewRect r = PixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 CameraView::ScreenToWorldPoint(Vec3 s) const {
  ViewRect r = PixelRect();
  float vx = r.width > 0 ? (s.x - r.x) / r.width : 0.0f;
  float vy = r.height > 0 ? (s.y - r.y) / r.height : 0.0f;
  return ViewportToWorldPoint({vx, vy, s.z});
}

Ray CameraView::ScreenPointToRay(Vec2 s) const {
  // Both points share one pixel and lie one unit of depth apart, so their difference gives the
  // direction in either projection. The ray starts on the near plane, not at the camera.
  Vec3 nearP = ScreenToWorldPoint({s.x, s.y, nearClip});
  Vec3 farP = ScreenToWorldPoint({s.x, s.y, nearClip + 1.0f});
  return {nearP, (farP - nearP).Normalized()};
}

}  // namespace hw
