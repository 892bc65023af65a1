/*
 * Checks how the follow camera picks its targets, places itself and zooms. The fixture builds one
 * tagged camera with a follower on it; the tests add crafts or plain markers and advance the world
 * frame by frame. The first Step runs the follower's start-up, which collects the crafts, finds a
 * camera and captures the view to return to. After that a test either calls
 * UpdateCameraPosition(true), which places the camera at once, or steps frames to watch it ease.
 * Expected positions rest on an offset of (4, 1, -10) unless a test sets its own.
 */
#include "game/player/camera_follow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene_render/camera.h"
#include "tests/game/player/craft_fixture.h"

namespace hw::test {
namespace {

class CameraFollowTest : public CraftTest {
 protected:
  // Camera and follower share one tagged object. The tag matters to the last test, where a
  // follower with no camera of its own falls back to this one.
  CameraFollowTest() {
    GameObject* g = world->CreateGameObject("Main Camera", nullptr, scene);
    g->set_tag("MainCamera");
    cam = g->AddComponent<Camera>();
    follow = g->AddComponent<CameraFollow>();
  }
  // A bare object without a PlayerController: it becomes a target only when a test passes its
  // transform to AddTarget.
  GameObject* Marker(const char* name, Vec3 at) {
    GameObject* g = world->CreateGameObject(name, nullptr, scene);
    g->transform()->set_position(at);
    return g;
  }
  Vec3 CamPos() const { return cam->transform()->position(); }

  Camera* cam = nullptr;
  CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, StartFramesEveryActiveCraftAtOnce) {
  // Made before the first frame so that start-up finds it. The craft at (2, 1) plus the offset (4,
  // 1) puts the camera at (6, 2).
  PlayerController* a = MakeCraft(1, {2, 1, 0});
  Step(1);
  ASSERT_EQ(follow->targets.size(), 1u);
  EXPECT_EQ(follow->targets[0].Get(), a->transform());
  // Snapped at start: centre + offset, z absolute.
  Vec3 p = CamPos();
  EXPECT_NEAR(p.x, 6.0f, 1e-4);
  EXPECT_NEAR(p.y, 2.0f, 1e-4);
  EXPECT_NEAR(p.z, -10.0f, 1e-4);
  EXPECT_EQ(follow->cameraComponent.Get(), cam);
}

TEST_F(CameraFollowTest, HeightIsClampedToMaxY) {
  follow->followY = true;
  follow->offset = {4, 1, -10};
  follow->maxY = 5;
  Step(1);
  // The wanted height is 10 + 1 = 11, which is cut to maxY 5.
  follow->AddTarget(Marker("High", {0, 10, 0})->transform());
  follow->UpdateCameraPosition(true);
  EXPECT_FLOAT_EQ(CamPos().y, 5.0f);
  follow->minY = -5;
  // Leaves the low marker as the sole target, so the wanted height is -30 + 1 = -29, raised to
  // minY -5.
  follow->targets.clear();
  follow->AddTarget(Marker("Low", {0, -30, 0})->transform());
  follow->UpdateCameraPosition(true);
  EXPECT_FLOAT_EQ(CamPos().y, -5.0f);
}

TEST_F(CameraFollowTest, AxesNotFollowedKeepTheCameraWhereItIs) {
  Step(1);
  // Depth starts at 0 and must still end at -10: z comes from the offset even with both follow
  // flags off.
  cam->transform()->set_position({-3, 7, 0});
  follow->followX = false;
  follow->followY = false;
  follow->AddTarget(Marker("T", {50, 2, 0})->transform());
  follow->UpdateCameraPosition(true);
  EXPECT_FLOAT_EQ(CamPos().x, -3.0f);
  EXPECT_FLOAT_EQ(CamPos().y, 7.0f);
  EXPECT_FLOAT_EQ(CamPos().z, -10.0f);
}

TEST_F(CameraFollowTest, TwoTargetsTwentyApartWidenTheViewTowards78Degrees) {
  follow->dynamicFOVEnabled = true;
  Step(1);
  follow->AddTarget(Marker("A", {0, 0, 0})->transform());
  follow->AddTarget(Marker("B", {20, 0, 0})->transform());
  float previous = cam->fieldOfView;
  // From 60 the gap to 78 is 18 degrees. It shrinks by a factor of e^(-5/60) per frame, so about
  // 7.8 degrees remain after ten frames and the view never passes its goal.
  for (int i = 0; i < 10; ++i) {
    Step(1);
    EXPECT_GT(cam->fieldOfView, previous);
    EXPECT_LT(cam->fieldOfView, 78.0f);
    previous = cam->fieldOfView;
  }
  // One frame of 1/60 s moves by k = 1 - e^(-5/60) of the remaining gap.
  float k = 1.0f - std::exp(-5.0f / 60.0f);
  float before = cam->fieldOfView;
  Step(1);
  EXPECT_NEAR(cam->fieldOfView, before + k * (78.0f - before), 1e-3);
  StepSeconds(3);
  EXPECT_NEAR(cam->fieldOfView, 78.0f, 0.01f);
  // Centre of the two, not of either.
  EXPECT_NEAR(CamPos().x, 14.0f, 0.01f);
}

TEST_F(CameraFollowTest, ZoomEasesBackToTheCapturedViewAndRunsWhileTimeIsStopped) {
  // Has to precede the first Step, which records the value as initialFOV; the zoom returns to it
  // once a single target is left.
  cam->fieldOfView = 50;  // captured at start
  follow->dynamicFOVEnabled = true;
  Step(1);
  EXPECT_FLOAT_EQ(follow->initialFOV, 50.0f);
  GameObject* b = Marker("B", {40, 0, 0});
  follow->AddTarget(Marker("A", {0, 0, 0})->transform());
  follow->AddTarget(b->transform());
  StepSeconds(3);
  EXPECT_NEAR(cam->fieldOfView, 90.0f, 0.01f);  // spread beyond the far end
  // Both eases must run on unscaled time: at scale 0 a scaled frame time is 0, and neither the
  // view nor the position would move.
  Time::setTimeScale(0.0f);
  world->Destroy(b);
  StepSeconds(3);
  EXPECT_EQ(follow->targets.size(), 1u);
  EXPECT_NEAR(cam->fieldOfView, 50.0f, 0.01f);
  EXPECT_NEAR(CamPos().x, 4.0f, 0.01f);
}

TEST_F(CameraFollowTest, OrthographicCameraZoomsItsSize) {
  cam->orthographic = true;
  cam->orthographicSize = 5;
  follow->dynamicFOVEnabled = true;
  Step(1);
  follow->AddTarget(Marker("A", {0, 0, 0})->transform());
  follow->AddTarget(Marker("B", {0, 20, 0})->transform());  // t = 0.6
  StepSeconds(3);
  // The spread fraction 0.6 is the one that gives 60 + 0.6 * 30 = 78 degrees in perspective; here
  // it gives 9.2, and the field of view stays untouched.
  EXPECT_NEAR(cam->orthographicSize, 5.0f + 0.6f * 7.0f, 0.01f);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
}

TEST_F(CameraFollowTest, DeadCraftIsDroppedAndTheSurvivorFramedAlone) {
  PlayerController* a = MakeCraft(1, {0, 0, 0});
  PlayerController* b = MakeCraft(2, {20, 0, 0});
  follow->dynamicFOVEnabled = true;
  Step(1);
  ASSERT_EQ(follow->targets.size(), 2u);
  StepSeconds(2);
  EXPECT_GT(cam->fieldOfView, 70.0f);
  // The object and its transform still exist, so a check for destroyed targets alone would keep
  // this craft in the list.
  b->set_enabled(false);  // what death does to the craft
  Step(1);
  ASSERT_EQ(follow->targets.size(), 1u);
  EXPECT_EQ(follow->targets[0].Get(), a->transform());
  StepSeconds(3);
  EXPECT_NEAR(CamPos().x, a->transform()->position().x + 4.0f, 0.05f);
  EXPECT_NEAR(cam->fieldOfView, 60.0f, 0.05f);

  // With no craft left neither the position nor the view changes.
  a->set_enabled(false);
  // Differs from the resting 60, so any zoom still running on an empty list would show.
  cam->fieldOfView = 70;
  Vec3 before = CamPos();
  StepSeconds(1);
  EXPECT_TRUE(follow->targets.empty());
  EXPECT_EQ(CamPos(), before);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 70.0f);
}

TEST_F(CameraFollowTest, DestroyedTargetIsDroppedWithoutError) {
  Step(1);
  GameObject* t = Marker("Doomed", {5, 0, 0});
  GameObject* child = Marker("Child", {0, 0, 0});
  child->transform()->SetParent(t->transform());
  // Only the child is a target, so its entry has to go stale through the parent's destruction.
  follow->AddTarget(child->transform());
  Step(1);
  world->Destroy(t);  // the target goes with its parent
  Step(2);
  EXPECT_TRUE(follow->targets.empty());
  follow->UpdateCameraPosition(true);
  for (const LogLine& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(CameraFollowTest, TargetsAreAddedOnceAndClearingStopsTheCamera) {
  Step(1);
  GameObject* t = Marker("T", {10, 0, 0});
  follow->AddTarget(t->transform());
  follow->AddTarget(t->transform());
  follow->AddTarget(nullptr);
  EXPECT_EQ(follow->targets.size(), 1u);
  follow->ClearTargets();
  Vec3 before = CamPos();
  // Moved after the clearing: a target still held would draw the camera towards x = 34.
  t->transform()->set_position({30, 0, 0});
  StepSeconds(1);
  EXPECT_EQ(CamPos(), before);
}

TEST_F(CameraFollowTest, SmoothingUsesRealTimeAndSettlesOnTheGoal) {
  Step(1);
  follow->AddTarget(Marker("T", {10, 2, 0})->transform());
  Time::setTimeScale(0.0f);
  Step(1);
  // The goal is (10 + 4, 2 + 1) = (14, 3); one frame covers part of the way, two seconds nearly
  // all of it.
  Vec3 p = CamPos();
  EXPECT_GT(p.x, 0.0f);   // moved although the game is frozen
  EXPECT_LT(p.x, 14.0f);  // but not at once
  StepSeconds(2);
  EXPECT_NEAR(CamPos().x, 14.0f, 1e-3);
  EXPECT_NEAR(CamPos().y, 3.0f, 1e-3);
}

TEST_F(CameraFollowTest, ZOffsetSetsTheCameraDepth) {
  Step(1);
  follow->AddTarget(Marker("T", {0, 0, 0})->transform());
  follow->SetZOffset(-5, 2.0f);
  EXPECT_FLOAT_EQ(follow->Offset().z, -5.0f);
  follow->UpdateCameraPosition(true);
  EXPECT_FLOAT_EQ(CamPos().z, -5.0f);
  follow->SetOffset({1, 2, -7});
  follow->UpdateCameraPosition(true);
  // With the target at the origin the camera position equals the offset itself.
  EXPECT_EQ(CamPos(), (Vec3{1, 2, -7}));
}

TEST_F(CameraFollowTest, CameraIsFoundBelowOrAsTheMainCamera) {
  // A follower without a camera of its own, on an object with a camera child.
  GameObject* rig = world->CreateGameObject("Rig", nullptr, scene);
  GameObject* lens = world->CreateGameObject("Lens", rig->transform(), scene);
  Camera* child = lens->AddComponent<Camera>();
  auto* f1 = rig->AddComponent<CameraFollow>();
  GameObject* bare = world->CreateGameObject("Bare", nullptr, scene);
  // Neither this object nor a child has a camera, so the search must end at the tagged main
  // camera.
  auto* f2 = bare->AddComponent<CameraFollow>();
  Step(1);
  EXPECT_EQ(f1->cameraComponent.Get(), child);
  EXPECT_EQ(f2->cameraComponent.Get(), cam);
}

}  // namespace
}  // namespace hw::test
