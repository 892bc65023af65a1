// The autopilot: its presses go the player's way, and it flies a small course
// of rings, a gap, a tower and a low ceiling without touching anything.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "game/core/tags.h"
#include "game/levels/autopilot.h"
#include "tests/game/player/craft_fixture.h"

namespace hw::test {
namespace {

class RingCount : public Component {
 public:
  std::set<std::int32_t> rings;
  int outs = 0;
  void OnTriggerEnter(Collider* other) override {
    if (other->gameObject()->CompareTag(tags::kRing)) rings.insert(other->gameObject()->GetInstanceID());
    if (other->gameObject()->CompareTag(tags::kRingOut)) ++outs;
  }
};

class AutopilotTest : public CraftTest {
 protected:
  // A corridor with a floor at 0 and a ceiling at 9.
  void Corridor(float length) {
    MakeObstacle({length / 2, -0.5f, 0}, {length + 20, 1, 2});
    MakeObstacle({length / 2, 9.5f, 0}, {length + 20, 1, 2});
  }
  void Ring(float x, float y) {
    MakeVolume("Gate", tags::kRing, {x, y, 0}, {0.4f, 1.8f, 2});
    MakeVolume("EdgeTop", tags::kRingOut, {x, y + 1.25f, 0}, {0.4f, 0.5f, 2});
    MakeVolume("EdgeBottom", tags::kRingOut, {x, y - 1.25f, 0}, {0.4f, 0.5f, 2});
  }
  // Flies until the craft passes x or dies; false on a timeout.
  bool FlyTo(PlayerController* pc, float x, float dt = 0.1f) {
    for (int i = 0; i < 2000; ++i) {
      Step(1, dt);
      if (pc->isDead || pc->transform()->position().x >= x) return true;
    }
    return false;
  }
};

TEST_F(AutopilotTest, TheFirstPressStartsTheCraftThroughTheKeyboard) {
  PlayerController* pc = MakeCraft(1, {0, 4, 0});
  pc->gameObject()->AddComponent<Autopilot>();
  Step(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));  // a key-down edge, as a player's press
  EXPECT_TRUE(pc->startDelayActive);
  EXPECT_FALSE(pc->gameStarted);
  StepSeconds(1.6f);
  EXPECT_TRUE(pc->gameStarted);
}

TEST_F(AutopilotTest, PlayerTwoIsFlownWithTheUpArrow) {
  PlayerController* pc = MakeCraft(2, {0, 4, 0});
  auto* ap = pc->gameObject()->AddComponent<Autopilot>();
  Step(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Up));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(pc->startDelayActive);
  StepSeconds(1.6f);
  ASSERT_TRUE(pc->gameStarted);
  for (int i = 0; i < 60; ++i) {
    Step(1);
    EXPECT_EQ(Input::GetKey(KeyCode::Up), ap->IsHolding());
  }
}

TEST_F(AutopilotTest, TheTwoPlayerSceneIsFlownWithTheHoldButton) {
  UseScene("TwoPlayer");
  PlayerController* pc = MakeCraft(1, {0, 4, 0});
  auto* ap = pc->gameObject()->AddComponent<Autopilot>();
  Step(1);
  EXPECT_TRUE(pc->touchHeld);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(pc->startDelayActive);  // OnTouchDown started the delay
  StepSeconds(1.6f);
  ASSERT_TRUE(pc->gameStarted);
  Corridor(40);
  for (int i = 0; i < 60; ++i) {
    Step(1);
    EXPECT_EQ(pc->touchHeld, ap->IsHolding());
  }
  EXPECT_FALSE(pc->isDead);
}

TEST_F(AutopilotTest, FliesRingsAGapATowerAndALowCeiling) {
  Corridor(90);
  // The gap: a 2.2-unit opening high up; a tower to climb over; a low ceiling to dive under.
  MakeObstacle({22, 2.75f, 0}, {1, 5.5f, 2});
  MakeObstacle({22, 8.4f, 0}, {1, 1.2f, 2});
  MakeObstacle({38, 3.0f, 0}, {1.5f, 6.0f, 2});
  MakeObstacle({56, 6.0f, 0}, {4.0f, 6.0f, 2});
  const float rings[][2] = {{10, 4.5f}, {16, 6.0f}, {28, 6.8f}, {33, 7.2f}, {46, 3.5f}, {63, 2.2f}, {72, 4.0f}};
  for (auto& r : rings) Ring(r[0], r[1]);
  PlayerController* pc = MakeCraft(1, {0, 4, 0});
  pc->moveSpeed = 5.0f;
  auto* count = pc->gameObject()->AddComponent<RingCount>();
  pc->gameObject()->AddComponent<Autopilot>();
  ASSERT_TRUE(FlyTo(pc, 80));
  EXPECT_FALSE(pc->isDead);
  EXPECT_EQ(count->rings.size(), std::size(rings));
  EXPECT_EQ(count->outs, 0);
}

TEST_F(AutopilotTest, LetsGoWhenTheCraftDies) {
  MakeObstacle({12, 4.5f, 0}, {1, 9, 2});  // a wall across the corridor
  Corridor(30);
  PlayerController* pc = MakeCraft(1, {0, 4, 0});
  auto* ap = pc->gameObject()->AddComponent<Autopilot>();
  ASSERT_TRUE(FlyTo(pc, 20));
  ASSERT_TRUE(pc->isDead);
  Step(2);
  EXPECT_FALSE(ap->IsHolding());
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

}  // namespace
}  // namespace hw::test
