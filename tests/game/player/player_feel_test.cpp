// What a player feels around the craft: a near miss (an obstacle passed within
// 0.3 units, untouched) and the camera's kick on a ring.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene_render/camera.h"
#include "engine/ui/ui_rect.h"
#include "game/player/camera_follow.h"
#include "game/player/near_miss_watcher.h"
#include "tests/game/player/craft_fixture.h"

namespace hw::test {
namespace {

TEST(NearMissGap, DistanceFromAPointToTheCraftsBox) {
  const Vec3 half{0.5f, 0.25f, 0.5f};
  struct Case {
    Vec3 p;
    float gap;
  };
  for (Case c : {Case{{0, 0, 0}, 0}, Case{{0, 0.45f, 0}, 0.2f}, Case{{0.8f, 0, 0}, 0.3f}, Case{{0.8f, 0.65f, 0}, 0.5f},
                 Case{{-0.5f, -0.25f, 0}, 0}})
    EXPECT_NEAR(NearMissWatcher::GapToBox(c.p, half), c.gap, 1e-5f) << c.p.x << "," << c.p.y;
}

class FeelTest : public CraftTest {};

// The craft (a box 1 x 0.5) slides along +X past a block (a unit cube unless said)
// whose near face is `gap` below or above it, then climbs or dives away from it by
// `leaveY`. The floor and the ceiling, bands along the whole course, are no near miss.
TEST_F(FeelTest, PassingCloseWithoutATouchIsANearMissAndScoresNothing) {
  struct Case {
    const char* what;
    float blockY;  // the block's centre; the craft flies at y = 0
    int misses;
    Vec3 size{1, 1, 1};
    float leaveY = 0;
  };
  const Case cases[] = {
      {"0.2 under it", -(0.25f + 0.2f + 0.5f), 1},
      {"0.2 over it", 0.25f + 0.2f + 0.5f, 1},
      {"0.5 under it: too far", -(0.25f + 0.5f + 0.5f), 0},
      {"into it: a crash", 0.0f, 0},
      {"a low ceiling 6 long 0.2 over it", 0.25f + 0.2f + 0.5f, 1, {6, 1, 1}, -2},
      {"the floor skimmed 0.2 over it, then left", -(0.25f + 0.2f + 0.5f), 0, {60, 1, 1}, 2},
      {"the ceiling skimmed 0.2 under it, then left", 0.25f + 0.2f + 0.5f, 0, {60, 1, 1}, -2},
  };
  for (const Case& c : cases) {
    NewWorld("Level");
    PlayerController* pc = MakeCraft(1, {-4, 0, 0});
    pc->tiltAngle = 0.0f;
    Step(1, 0.02f);
    // Flying, slid by hand below (a kinematic body is not moved by the flight law).
    pc->gameStarted = true;
    pc->canStart = false;
    Time::setTimeScale(1.0f);
    pc->rb.Get()->isKinematic = true;
    GameObject* block = MakeObstacle({0, c.blockY, 0}, c.size);
    (void)block;
    GameObject* popup = world->CreateGameObject("Popup", nullptr, scene);
    auto* watcher = world->CreateGameObject("Watcher", nullptr, scene)->AddComponent<NearMissWatcher>();
    watcher->craft = pc;
    watcher->popup = popup;
    Step(1, 0.02f);
    LogCapture log;
    bool shown = false;
    for (float x = -4; x <= 4 && !pc->isDead; x += 0.1f) {
      pc->transform()->set_position({x, 0, 0});
      Step(1, 0.02f);
      shown = shown || popup->activeSelf();
    }
    if (c.blockY == 0.0f) pc->HandleCollisionObject(block);  // a kinematic slide reports no contact: the touch itself
    if (c.leaveY != 0.0f) pc->transform()->set_position({4, c.leaveY, 0});
    Step(5, 0.02f);
    if (c.leaveY != 0.0f) ASSERT_FALSE(pc->isDead) << c.what;
    EXPECT_EQ(watcher->NearMisses(), c.misses) << c.what;
    EXPECT_EQ(log.Count("[Feel] near miss"), c.misses) << c.what;
    EXPECT_EQ(shown, c.misses > 0) << c.what;
    EXPECT_EQ(pc->currentScore, 0) << c.what;
  }
}

TEST_F(FeelTest, TheCameraKicksOnARingAndSpringsBackWhileFollowing) {
  GameObject* camObj = world->CreateGameObject("Main Camera", nullptr, scene);
  camObj->set_tag("MainCamera");
  camObj->AddComponent<Camera>();
  auto* follow = camObj->AddComponent<CameraFollow>();
  PlayerController* pc = MakeCraft();
  StartFlying(pc);
  Step(10);
  const float restZ = camObj->transform()->position().z;
  EXPECT_NEAR(restZ, follow->offset.z, 1e-4f);
  MakeVolume("Ring", "Ring", pc->transform()->position(), {1, 3, 3});  // entered in the next step
  Step(1);
  ASSERT_EQ(pc->currentScore, 1);
  EXPECT_NEAR(camObj->transform()->position().z - restZ, pc->ringKick.z, 0.02f);
  Step(30);  // half a second
  EXPECT_NEAR(camObj->transform()->position().z, restZ, 0.01f);
}

}  // namespace
}  // namespace hw::test
