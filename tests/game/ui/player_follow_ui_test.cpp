#include "engine/scene_render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"
#include "game/ui/player_follow_ui.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

class PlayerFollowUITest : public test::WorldTest {
 protected:
  PlayerFollowUITest() {
    // The UI and the camera must be given the same size, or projected pixels and canvas units
    // would not line up. Half of it, 400 and 300, is the centre subtracted in the position checks.
    UiSystem::Current().SetScreenSize(800, 600);
    Camera::SetScreenSize(800, 600);
    camera = Make("Camera")->AddComponent<Camera>();
    camera->transform()->set_position({0, 0, -10});
    craft = Make("Craft");
    canvasObject = Make("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<RectTransformUI>();
    label = Make("Label", canvasObject->transform());
    // Inactive before the follower is added, so its setup waits for activation. By then the target
    // and the scale of 2 are in place, and a test has had time to change the canvas.
    label->SetActive(false);
    rect = label->AddComponent<RectTransformUI>();
    label->transform()->set_localScale({2, 2, 2});
    follow = label->AddComponent<PlayerFollowUI>();
    follow->target = craft->transform();
  }
  void Wake() {
    label->SetActive(true);
    follow->cam = camera;  // the camera's owner hands it over (an overlay canvas has none)
  }

  Camera* camera = nullptr;
  GameObject* craft = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  GameObject* label = nullptr;
  RectTransformUI* rect = nullptr;
  PlayerFollowUI* follow = nullptr;
};

// No frame is stepped here: activation alone must have filled these fields.
TEST_F(PlayerFollowUITest, FindsItsRectangleCanvasAndScaleWhenCreated) {
  Wake();
  EXPECT_EQ(follow->rectTransform.Get(), rect);
  EXPECT_EQ(follow->canvas.Get(), canvas);
  EXPECT_EQ(follow->initialLocalScale, (Vec3{2, 2, 2}));
}

TEST_F(PlayerFollowUITest, KeepsTheElementOverTheTargetWithTheScreenOffset) {
  Wake();
  follow->screenOffset = {5, -3};
  follow->worldOffset = {0, 1, 0};
  craft->transform()->set_position({2, 0, 0});
  Step();
  // The world offset is added before projection, so the craft at (2, 0, 0) is looked up at (2, 1,
  // 0). The screen offset is added afterwards, in pixels.
  const Vec3 s = camera->WorldToScreenPoint({2, 1, 0});
  // An overlay canvas at scale 1 centred on the screen: canvas units are pixels from the centre.
  EXPECT_NEAR(rect->anchoredPosition.x, s.x - 400.0f + 5.0f, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition.y, s.y - 300.0f - 3.0f, 1e-3f);

  craft->transform()->set_position({-3, 2, 0});
  Step();
  const Vec3 s2 = camera->WorldToScreenPoint({-3, 3, 0});
  EXPECT_NEAR(rect->anchoredPosition.x, s2.x - 400.0f + 5.0f, 1e-3f);
}

// With a top clearance the element keeps out of the canvas's top band: over a low
// target it sits above it; where it would reach into the band it goes as far below
// (the world and screen offsets' heights mirrored), and back above once clear.
TEST_F(PlayerFollowUITest, KeepsOutOfTheTopBandByGoingBelowTheTarget) {
  Wake();
  rect->sizeDelta = {100, 40};
  follow->worldOffset = {0, 1, 0};
  follow->screenOffset = {0, 10};
  follow->topClearance = 100;  // the canvas is 600 high: the band is its top 100
  struct Case {
    float craftY;
    bool below;
  };
  for (Case c : {Case{0, false}, Case{3.5f, true}, Case{-2, false}}) {
    SCOPED_TRACE(c.craftY);
    craft->transform()->set_position({0, c.craftY, 0});
    Step();
    Step();  // the scale the first step set is the one the reach is measured with
    EXPECT_EQ(follow->IsBelow(), c.below);
    const Vec3 s = camera->WorldToScreenPoint({0, c.craftY + (c.below ? -1.0f : 1.0f), 0});
    EXPECT_NEAR(rect->anchoredPosition.y, s.y - 300.0f + (c.below ? -10.0f : 10.0f), 1e-3f);
    const float top = rect->anchoredPosition.y + 20.0f * label->transform()->localScale().y;
    EXPECT_LE(top, 200.0f);
  }
  // Without a clearance it stays above, into the band.
  follow->topClearance = 0;
  craft->transform()->set_position({0, 3.5f, 0});
  Step();
  EXPECT_FALSE(follow->IsBelow());
}

TEST_F(PlayerFollowUITest, HidesBehindTheCameraAndShowsAgainInFront) {
  Wake();
  Step();
  EXPECT_TRUE(follow->IsShown());
  craft->transform()->set_position({0, 0, -20});  // behind the camera at z = -10
  Step();
  EXPECT_FALSE(follow->IsShown());
  // Hiding goes through the alpha of a CanvasGroup on the label. The test adds none itself, yet
  // one must be present by now.
  ASSERT_NE(label->GetComponent<CanvasGroup>(), nullptr);
  EXPECT_FLOAT_EQ(label->GetComponent<CanvasGroup>()->alpha, 0.0f);
  craft->transform()->set_position({1, 0, 0});
  Step();
  EXPECT_TRUE(follow->IsShown());
  EXPECT_FLOAT_EQ(label->GetComponent<CanvasGroup>()->alpha, 1.0f);

  // With the option off, a target behind the camera no longer hides the label.
  follow->hideIfBehindCamera = false;
  craft->transform()->set_position({0, 0, -20});
  Step();
  EXPECT_TRUE(follow->IsShown());
}

// The expected factor blends from 1 towards 1 / canvasScale by the compensation, and is then
// clamped. Scale 2 with compensation 0.5 goes halfway from 1 to 0.5, which is 0.75. A clamp of (0,
// 0) means no limits.
struct ScaleCase {
  float canvasScale;
  float compensation;
  Vec2 clamp;
  float expected;  // times the initial scale
};

class FollowScale : public PlayerFollowUITest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(FollowScale, CountersTheCanvasScaleWithinTheClamp) {
  const ScaleCase& c = GetParam();
  canvas->scaleFactor = c.canvasScale;
  Wake();
  follow->scaleCompensation = c.compensation;
  follow->scaleClamp = c.clamp;
  Step();
  // The fixture's own scale of 2 is kept as a factor, so an expected 0.75 shows up as 1.5.
  EXPECT_NEAR(label->transform()->localScale().x, 2.0f * c.expected, 1e-5f);
  EXPECT_NEAR(label->transform()->localScale().y, 2.0f * c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowScale,
                         ::testing::Values(ScaleCase{2.0f, 1.0f, {0.5f, 2.0f}, 0.5f},
                                           ScaleCase{2.0f, 0.5f, {0.5f, 2.0f}, 0.75f},
                                           ScaleCase{4.0f, 1.0f, {0.5f, 2.0f}, 0.5f},   // 0.25 clamped up
                                           ScaleCase{4.0f, 1.0f, {0.0f, 0.0f}, 0.25f},  // no clamp
                                           ScaleCase{0.25f, 1.0f, {0.5f, 2.0f}, 2.0f},  // 4 clamped down
                                           ScaleCase{2.0f, 3.0f, {0.0f, 0.0f}, 0.5f},   // compensation capped at 1
                                           ScaleCase{0.0f, 1.0f, {0.5f, 2.0f}, 1.0f})); // no scale factor: 1

TEST_F(PlayerFollowUITest, DoesNothingWithoutTargetOrCamera) {
  label->SetActive(true);  // no camera handed over
  // A marker value: if the follower wrote a position, it would be replaced.
  rect->anchoredPosition = {7, 7};
  Step();
  EXPECT_EQ(rect->anchoredPosition, (Vec2{7, 7}));
  follow->cam = camera;
  Destroy(craft);
  Step();  // removed at the end of this frame
  // Set again because the craft still existed during the previous frame, when the camera was
  // already known and the label could be moved.
  rect->anchoredPosition = {7, 7};
  Step();
  EXPECT_EQ(rect->anchoredPosition, (Vec2{7, 7}));
}

TEST_F(PlayerFollowUITest, ACameraSpaceCanvasBringsItsOwnCamera) {
  // Mode and camera are set before activation, which is when the follower takes the camera from
  // the canvas.
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  label->SetActive(true);
  EXPECT_EQ(follow->cam.Get(), camera);
}

TEST_F(PlayerFollowUITest, ADestroyedCameraLeavesTheCanvasAnOverlayAndTheFollowerOnTheMainCamera) {
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  label->SetActive(true);
  GameObject* mainObject = Make("Main");
  mainObject->set_tag("MainCamera");
  Camera* main = mainObject->AddComponent<Camera>();
  // At z = -5 rather than -10, so the two cameras project the same point to different places.
  mainObject->transform()->set_position({0, 0, -5});
  Destroy(camera->gameObject());
  Step();  // removed at the end of this frame
  // The render mode was not changed back; losing its camera is enough to make the canvas count as
  // an overlay.
  EXPECT_TRUE(canvas->IsOverlay());
  // Off the view axis on purpose. At the origin both cameras would give the screen centre and the
  // check could not tell them apart.
  craft->transform()->set_position({1, 1, 0});
  Step();
  const Vec3 s = main->WorldToScreenPoint({1, 1, 0});
  EXPECT_NEAR(rect->anchoredPosition.x, s.x - 400.0f, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition.y, s.y - 300.0f, 1e-3f);
}

}  // namespace
}  // namespace hw
