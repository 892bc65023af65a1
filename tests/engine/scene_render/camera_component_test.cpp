/*
 * Builds cameras on world objects and checks the points, sizes and lists they report, with nothing
 * drawn. Each test goes through MakeCamera, then changes a transform, field or enabled flag and
 * reads the result straight back. The screen size is static state shared by the cameras, so the
 * fixture sets it before each test. Destroying an object is the one change here that is followed
 * by a frame step.
 */
#include "engine/scene_render/camera.h"

#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

class CameraComponentTest : public WorldTest {
 protected:
  // A 1280 by 720 screen puts the view's centre at pixel (640, 360), the figures the projection
  // test expects.
  CameraComponentTest() { Camera::SetScreenSize(1280, 720); }
  Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
    GameObject* g = Make(name);
    g->set_tag(tag);
    return g->AddComponent<Camera>();
  }
};

TEST_F(CameraComponentTest, WorldToScreenFollowsTheObjectsPose) {
  Camera* cam = MakeCamera("Cam");
  cam->transform()->set_position({0, 0, -10});
  Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, 640.0f, 1e-3);
  EXPECT_NEAR(s.y, 360.0f, 1e-3);
  // The third value is depth along the view: from z = -10 to the origin is 10.
  EXPECT_NEAR(s.z, 10.0f, 1e-4);
  // Moving the object moves the view: the origin now sits left of centre.
  cam->transform()->set_position({2, 0, -10});
  Vec3 moved = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_LT(moved.x, 640.0f);
  EXPECT_NEAR(moved.y, 360.0f, 1e-3);
  // A point behind the camera reads a negative depth.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0.0f);
  // The field of view is the component's: a narrower view spreads points further out.
  float wide = cam->WorldToScreenPoint({0, 1, 0}).y;
  cam->fieldOfView = 30;
  // The same point must land higher, so screen y grows upward and the wide reading has to be taken
  // before the field changes.
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, wide);
}

TEST_F(CameraComponentTest, ScreenAndWorldPointsRoundTrip) {
  Camera* cam = MakeCamera("Cam");
  cam->transform()->set_position({3, 1, -12});
  cam->transform()->set_eulerAngles({10, 20, 0});
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{5, 2, 3}, Vec3{-4, 6, 10}}) {
    Vec3 s = cam->WorldToScreenPoint(p);
    // The depth in s.z is what makes the way back possible; x and y alone would only give a ray.
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    EXPECT_NEAR(back.z, p.z, 1e-3);
  }
}

TEST_F(CameraComponentTest, AspectAndPixelSizeFollowTheScreenAndViewport) {
  Camera* cam = MakeCamera("Cam");
  cam->rect = {0, 0, 0.5f, 1};  // left half: split screen
  EXPECT_EQ(cam->pixelWidth(), 640);
  EXPECT_EQ(cam->pixelHeight(), 720);
  Camera::SetScreenSize(800, 800);
  // Half of 800 is 400 pixels wide by 800 high, so the aspect is 0.5.
  EXPECT_NEAR(cam->aspect(), 0.5f, 1e-5);
  EXPECT_NEAR(cam->WorldToViewportPoint(cam->transform()->position() + Vec3{0, 0, 5}).x, 0.5f, 1e-4);
}

TEST_F(CameraComponentTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  Camera* other = MakeCamera("Other");
  Camera* first = MakeCamera("First", "MainCamera");
  Camera* second = MakeCamera("Second", "MainCamera");
  EXPECT_EQ(Camera::main(), first);
  first->set_enabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // One tagged camera is disabled and the other sits on an inactive object, which leaves only the
  // untagged one.
  EXPECT_EQ(Camera::allCamerasCount(), 1);
  EXPECT_EQ(Camera::allCameras().front(), other);
  first->set_enabled(true);
  EXPECT_EQ(Camera::main(), first);
  world->Destroy(first->gameObject());
  Step(1);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCamerasCount(), 1);
}

}  // namespace
}  // namespace hw::test
