/*
 * Checks the camera's mapping between world and screen with worked numbers, for perspective and
 * orthographic views, part-screen rectangles and render targets. Each test starts from MakeCamera:
 * ten units back on Z, looking along +Z, on an 800 by 600 screen. Later tests hold the mapping
 * against its inverse, the projection and view matrices, and the ray through a pixel.
 */
#include <gtest/gtest.h>

#include "engine/render/camera_view.h"

namespace hw {
namespace {

CameraView MakeCamera(bool ortho = false) {
  CameraView c;
  c.position = {0, 0, -10};
  c.fieldOfView = 60.0f;
  c.orthographic = ortho;
  c.orthographicSize = 5.0f;
  c.SetScreenSize(800, 600);
  return c;
}

void ExpectNear(Vec3 a, Vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CameraViewMath, KnownScreenPointsPerspective) {
  CameraView c = MakeCamera();
  ExpectNear(c.WorldToScreenPoint({0, 0, 0}), {400, 300, 10}, 1e-3f);
  // The top edge of the view at distance 10 is 10 * tan(30 deg) up; y counts up from the bottom.
  float top = 10.0f * std::tan(30.0f * kDeg2Rad);
  ExpectNear(c.WorldToScreenPoint({0, top, 0}), {400, 600, 10}, 1e-2f);
  // The field of view is vertical, so the half width is the half height times the aspect: 5.77 * 4
  // / 3 = 7.70 lands on the right edge, 800.
  ExpectNear(c.WorldToScreenPoint({top * 800.0f / 600.0f, 0, 0}), {800, 300, 10}, 1e-2f);
  // Depth is the distance along the forward axis, negative behind.
  EXPECT_NEAR(c.WorldToScreenPoint({3, 2, -15}).z, -5.0f, 1e-4f);
}

TEST(CameraViewMath, KnownScreenPointsOrthographic) {
  CameraView c = MakeCamera(true);
  // The orthographic size is half the view's height, so y = 5 is the top edge at any depth; z is
  // 20 - (-10) = 30.
  ExpectNear(c.WorldToScreenPoint({0, 5, 20}), {400, 600, 30}, 1e-3f);
  ExpectNear(c.WorldToScreenPoint({-5.0f * 800.0f / 600.0f, -5, 0}), {0, 0, 10}, 1e-3f);
}

TEST(CameraViewMath, ScreenToWorldRoundTrip) {
  const Vec3 points[] = {{0, 0, 0}, {1.5f, -2, 4}, {-3, 1, 30}, {0.2f, 0.1f, -9.5f}};
  for (bool ortho : {false, true}) {
    CameraView c = MakeCamera(ortho);
    c.position = {2, 1, -12};
    c.rotation = Quat::Euler(10, -20, 5);
    for (ViewRect r : {ViewRect{0, 0, 1, 1}, ViewRect{0.5f, 0, 0.5f, 1}}) {
      c.rect = r;
      for (Vec3 p : points) {
        Vec3 s = c.WorldToScreenPoint(p);
        // Only points in front of the camera are taken back to the world.
        if (s.z <= 0.0f) continue;
        SCOPED_TRACE(::testing::Message() << "ortho " << ortho << " rect.x " << r.x << " p " << p.x << "," << p.y << "," << p.z);
        ExpectNear(c.ScreenToWorldPoint(s), p, 2e-3f);
      }
    }
  }
}

TEST(CameraViewMath, SplitScreenAndRenderTargetSizes) {
  CameraView c = MakeCamera();
  c.rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half
  ViewRect px = c.PixelRect();
  EXPECT_FLOAT_EQ(px.x, 400);
  EXPECT_FLOAT_EQ(px.width, 400);
  EXPECT_NEAR(c.Aspect(), 400.0f / 600.0f, 1e-6f);
  // The centre of the right half is where the camera's axis lands.
  ExpectNear(c.WorldToScreenPoint({0, 0, 0}), {600, 300, 10}, 1e-3f);
  c.targetTexture = std::make_shared<RenderTexture>(256, 128);
  EXPECT_EQ(c.TargetWidth(), 256);
  // The target's size replaces the screen's: the right half of 256 by 128 starts at 128 and is 128
  // wide, so its centre is (192, 64).
  ExpectNear(c.WorldToScreenPoint({0, 0, 0}), {192, 64, 10}, 1e-3f);
  // A rectangle hanging off the target is clipped.
  c.rect = {0.75f, -0.5f, 1.0f, 1.0f};
  // Across, 192 to 448 is cut at 256, leaving 64; up, -64 to 64 is cut at 0, leaving 64.
  ViewRect clipped = c.PixelRect();
  EXPECT_FLOAT_EQ(clipped.width, 64);
  EXPECT_FLOAT_EQ(clipped.height, 64);
}

TEST(CameraViewMath, ScreenPointsAgreeWithTheGlMatrices) {
  for (bool ortho : {false, true}) {
    CameraView c = MakeCamera(ortho);
    c.position = {1, 2, -8};
    c.rotation = Quat::Euler(15, 30, 0);
    Mat4 vp = c.ProjectionMatrix() * c.ViewMatrix();
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2, -1, 3}, Vec3{-1, 3, 1}}) {
      Vec3 ndc = vp.MultiplyPoint(p);
      Vec3 s = c.WorldToScreenPoint(p);
      // Normalized coordinates run from -1 to 1, so adding 1 and scaling by half the screen size
      // gives pixels: 0 becomes 400 across and 300 up.
      EXPECT_NEAR((ndc.x + 1) * 400.0f, s.x, 0.05f);
      EXPECT_NEAR((ndc.y + 1) * 300.0f, s.y, 0.05f);
    }
  }
}

TEST(CameraViewMath, RayAndLayers) {
  CameraView c = MakeCamera();
  Ray ray = c.ScreenPointToRay({400, 300});
  ExpectNear(ray.direction, {0, 0, 1}, 1e-4f);
  // The ray starts on the near plane, not at the camera's position.
  ExpectNear(ray.origin, {0, 0, -10 + c.nearClip}, 1e-4f);
  c.cullingMask = (1u << 0) | (1u << 5);
  EXPECT_TRUE(c.SeesLayer(0));
  EXPECT_TRUE(c.SeesLayer(5));
  EXPECT_FALSE(c.SeesLayer(4));
  // The mask has 32 bits, so layers outside 0 to 31 must come back as unseen; shifting by such a
  // number would be undefined.
  EXPECT_FALSE(c.SeesLayer(32));
  EXPECT_FALSE(c.SeesLayer(-1));
}

}  // namespace
}  // namespace hw
