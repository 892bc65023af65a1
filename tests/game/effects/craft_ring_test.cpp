// The craft's side of a breakable ring: a graze opens the windows, a pass inside
// the force-break window breaks it, an earlier one does nothing, a later or clean
// one pops the visible hoop.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/effects/crack_parts_rings.h"
#include "game/player/player_controller.h"
#include "tests/game/effects/effects_fixture.h"

namespace hw::test {
namespace {

// Feeds a ring's approach and gate volumes straight to the craft's trigger handler, so no physics
// contact is needed, then reads the outcome from the CrackPartsRings on the ring's root and from
// the hoop's scale. Each test is a sequence of grazes, passes and stepped time: a graze starts two
// timed windows, and the time that goes by before the pass decides between a break, nothing and a
// pop. The world has to be stepped between the calls, because the windows and the tweens run on
// game time.
class CraftRingTest : public EffectsTest {
 protected:
  CraftRingTest() {
    Prefs::Use(nullptr);
    PlayerController::alivePlayerCount = 0;
    craft = Make("Player")->AddComponent<PlayerController>();
    Template("Ring", {20, 3, 0});
    Step(2);
    // Set after the two start-up frames, so the timed windows run at normal speed whatever scale
    // those frames left behind.
    Time::setTimeScale(1.0f);
    cr = Find("Ring")->GetComponent<CrackPartsRings>();
    craft->transform()->set_position({20, 3.5f, 0});
  }
  void Graze() { craft->HandleTriggerObject(Find("Ring/Intact/ApproachTop")); }
  void Pass() { craft->HandleTriggerObject(Find("Ring/Gate")); }
  Vec3 HoopScale() const { return Find("Ring/Intact/Hoop")->transform()->localScale(); }

  PlayerController* craft = nullptr;
  CrackPartsRings* cr = nullptr;
};

TEST_F(CraftRingTest, AGrazeFlashesTheRingAndOpensItsWindows) {
  Graze();
  EXPECT_GT(cr->redLockUntil, Time::time());
  EXPECT_TRUE(cr->IsRingScaleSuppressed());
  EXPECT_TRUE(cr->IsForceBreakActive());
  EXPECT_FALSE(Find("Ring/Intact/RimTop")->GetComponent<Collider>()->enabled()) << "the intact ring's edges rest";
  EXPECT_FALSE(Find("Ring/Intact/ApproachTop")->GetComponent<Collider>()->enabled());
  EXPECT_TRUE(Find("Ring/Gate")->GetComponent<Collider>()->enabled()) << "the hole stays open for the pass";
  Material* m = Find("Ring/Intact/Hoop")->GetComponent<MeshRenderer>()->materials()[0].get();
  EXPECT_EQ(m->GetColor("_Color"), Color(1, 0, 0, 1));
}

TEST_F(CraftRingTest, APassInsideTheForceBreakWindowBreaksTheRingFromTheClosestPoint) {
  Graze();
  // 0.55 s lies after the 0.5 s red lock and before 0.6 s, when the windows close. The window
  // already reports active right after the graze, yet a pass at 0.3 s does not break the ring.
  StepSeconds(0.55f);
  Pass();
  EXPECT_FALSE(Find("Ring/Intact")->activeSelf());
  EXPECT_TRUE(Find("Ring/Broken")->activeSelf());
  EXPECT_EQ(HoopScale(), Vec3::One()) << "no pop";
  EXPECT_EQ(craft->currentScore, 1) << "the pass still scores";
  StepSeconds(0.4f);
  EXPECT_TRUE(Find("Ring/Broken")->GetComponent<CrackPartsRings>()->hasExploded);
}

TEST_F(CraftRingTest, AnEarlierPassNeitherPopsNorBreaksAndALaterOnePops) {
  Graze();
  StepSeconds(0.3f);
  Pass();
  // 0.3 + 0.2 = 0.5 s after the graze, so the windows are still open, and a pop begun by the pass
  // would have had 0.2 s to show in the scale.
  StepSeconds(0.2f);
  EXPECT_TRUE(Find("Ring/Intact")->activeSelf());
  EXPECT_EQ(HoopScale(), Vec3::One()) << "suppressed";
  StepSeconds(0.2f);  // past 0.6 s: both windows closed
  ASSERT_FALSE(cr->IsForceBreakActive());
  ASSERT_FALSE(cr->IsRingScaleSuppressed());
  Pass();
  StepSeconds(0.3f);
  EXPECT_TRUE(Find("Ring/Intact")->activeSelf());
  EXPECT_GT(HoopScale().x, 1.5f) << "a plain pass pops the visible hoop";
  EXPECT_EQ(Find("Ring/Gate")->transform()->localScale(), Vec3::One()) << "not the scoring volume";
  StepSeconds(1.0f);
  EXPECT_EQ(HoopScale(), Vec3::One()) << "and settles back";
}

TEST_F(CraftRingTest, BreakingStopsAPopThatIsStillRunning) {
  Pass();  // a clean pass pops the hoop
  StepSeconds(0.2f);
  Graze();
  StepSeconds(0.55f);
  Pass();  // inside the window: breaks
  // Taken 0.2 + 0.55 = 0.75 s after the first pass. Recording whatever scale the break left keeps
  // the check independent of the pop's curve.
  const Vec3 s = HoopScale();
  StepSeconds(1.0f);
  EXPECT_EQ(HoopScale(), s) << "the hidden hoop's pop is killed where it was";
}

TEST_F(CraftRingTest, ARingWithoutABreakableGroupPopsItsDrawnNode) {
  GameObject* old = MakeRendered("OldRing");
  GameObject* gate = Make("Gate", old->transform());
  // The tag is on the gate, while the renderer is on its parent, so the pop has to find its way up
  // to the drawn node.
  gate->set_tag("Ring");
  craft->HandleTriggerObject(gate);
  StepSeconds(0.3f);
  EXPECT_GT(old->transform()->localScale().x, 1.5f);
  EXPECT_EQ(gate->transform()->localScale(), Vec3::One());
}

}  // namespace
}  // namespace hw::test
