// The breakable ring: windows, collider windows, the two activation paths, the
// explosion and what becomes of its pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/effects/crack_parts_rings.h"
#include "tests/game/effects/effects_fixture.h"

namespace hw::test {
namespace {

// Builds ring groups and steps them through time. Tests give their orders to the component on the
// outer ring and mostly look for the results on the one inside the broken ring, because the outer
// one swaps the objects and the inner one explodes its own pieces.
class CrackTest : public EffectsTest {
 protected:
  // These are raw pointers into the world. After the broken ring or its pieces are destroyed they
  // must not be followed, which is why the tests then look objects up by path with Find or ask for
  // the child count.
  struct Group {
    CrackPartsRings* driver = nullptr;
    CrackPartsRings* broken = nullptr;
    GameObject* intact = nullptr;
    BoxCollider* intactCol = nullptr;
    BoxCollider* hiddenCol = nullptr;  // on an inactive child of the intact ring
    GameObject* brokenObj = nullptr;
    std::vector<GameObject*> pieces;
  };
  // A ring group laid out as the template does, with `pieces` pieces round the ring.
  Group MakeGroup(int pieces, Vec3 at = {10, 3, 0}) {
    Group g;
    GameObject* root = Make("Ring");
    root->transform()->set_position(at);
    g.intact = MakeRendered("Intact", "Standard", root->transform());
    g.intactCol = g.intact->AddComponent<BoxCollider>();
    g.intactCol->isTrigger = true;
    GameObject* hidden = Make("Hidden", g.intact->transform());
    g.hiddenCol = hidden->AddComponent<BoxCollider>();
    hidden->SetActive(false);
    g.brokenObj = Make("Broken", root->transform());
    // Switched off before its component is added, so that the component wakes only when the ring
    // breaks and collects the pieces as its children at that point.
    g.brokenObj->SetActive(false);
    for (int i = 0; i < pieces; ++i) {
      GameObject* p = MakeRendered(("Piece" + std::to_string(i)).c_str(), "Standard", g.brokenObj->transform());
      // The half step keeps pieces off the axes: with four of them the angles are 45, 135, 225 and
      // 315 degrees, and the first sits at Y and Z of about 0.88. The ring lies in the Y-Z plane,
      // so the pieces all share its X.
      float a = 6.2831853f * (i + 0.5f) / pieces;
      p->transform()->set_localPosition({0, 1.25f * std::cos(a), 1.25f * std::sin(a)});
    }
    g.broken = g.brokenObj->AddComponent<CrackPartsRings>();
    g.driver = root->AddComponent<CrackPartsRings>();
    g.driver->objectToHideOnActivate = g.intact;
    g.driver->destructibleObject = g.brokenObj;
    for (Transform* t : g.brokenObj->transform()->children()) g.pieces.push_back(t->gameObject());
    return g;
  }
  static float Now() { return Time::time(); }
};

TEST_F(CrackTest, WindowsOnlyGrowAndEndExactlyAtTheirTime) {
  Group g = MakeGroup(8);
  Step(10);
  CrackPartsRings* cr = g.driver;
  cr->SuppressRingScaleFor(-1.0f);
  EXPECT_FALSE(cr->IsRingScaleSuppressed()) << "a negative length opens no window";
  cr->SuppressRingScaleFor(0.6f);
  // The end is kept to be compared for exact equality. The calls that follow happen at the same
  // moment, and now + 0.1 lies before now + 0.6, so the later end has to stay.
  const float end = cr->suppressRingScaleUntil;
  cr->SuppressRingScaleFor(-1.0f);
  cr->SuppressRingScaleFor(0.1f);
  EXPECT_EQ(cr->suppressRingScaleUntil, end) << "never shortened";
  cr->MarkForceBreakWindow(0.6f);
  const float breakEnd = cr->forceBreakUntil;
  StepSeconds(0.2f);
  // 0.2 s have passed, so this window would end 0.4 s after the first one was opened, before the
  // 0.6 s already set.
  cr->MarkForceBreakWindow(0.2f);
  EXPECT_EQ(cr->forceBreakUntil, breakEnd) << "a shorter second window leaves the later end";
  EXPECT_TRUE(cr->IsForceBreakActive());
  // The window is open only while the current time is strictly below its end. An end equal to now
  // is closed, and one 0.0001 s ahead is still open.
  cr->forceBreakUntil = Now();
  EXPECT_FALSE(cr->IsForceBreakActive()) << "closed exactly at its end";
  cr->forceBreakUntil = Now() + 1e-4f;
  EXPECT_TRUE(cr->IsForceBreakActive());
}

TEST_F(CrackTest, CollidersOfTheIntactRingGoOffAndComeBackWithTheFirstWindowToEnd) {
  Group g = MakeGroup(8);
  Step(2);
  g.driver->DisableHideCollidersFor(0.6f);
  EXPECT_FALSE(g.intactCol->enabled());
  EXPECT_FALSE(g.hiddenCol->enabled()) << "inactive children are collected too";
  StepSeconds(0.3f);
  // The windows run from 0 to 0.6 s and from 0.3 to 0.9 s. At 0.55 s the colliders are still off,
  // and at 0.65 s they are back although the second window has not ended, so overlapping calls do
  // not extend each other.
  g.driver->DisableHideCollidersFor(0.6f);  // a second window, ending 0.3 s later
  StepSeconds(0.25f);
  EXPECT_FALSE(g.intactCol->enabled());
  StepSeconds(0.1f);
  EXPECT_TRUE(g.intactCol->enabled()) << "the first window's end switches them on";
  EXPECT_TRUE(g.hiddenCol->enabled());
  g.driver->DisableHideCollidersFor(0.0f);  // at least 0.01 s
  EXPECT_FALSE(g.intactCol->enabled());
  // The minimum of 0.01 s is shorter than a single step of 1/60 s, so two steps are enough to pass
  // it.
  Step(2);
  EXPECT_TRUE(g.intactCol->enabled());
}

TEST_F(CrackTest, RetriggerCollidersAreReadAgainWhenTheyComeBack) {
  Group g = MakeGroup(8);
  GameObject* a = Make("EdgeA");
  GameObject* b = Make("EdgeB");
  auto* ca = a->AddComponent<BoxCollider>();
  auto* cb = b->AddComponent<BoxCollider>();
  g.driver->preventRetriggerColliders = {Ref<Collider>(ca)};
  Step(2);
  g.driver->DisablePreventRetriggerColliders(0.6f);
  EXPECT_FALSE(ca->enabled());
  // Added and switched off after the window has opened. It is enabled at the end all the same,
  // because the list is read afresh then and not remembered from the start.
  g.driver->preventRetriggerColliders.push_back(Ref<Collider>(cb));
  cb->set_enabled(false);
  StepSeconds(0.65f);
  EXPECT_TRUE(ca->enabled());
  EXPECT_TRUE(cb->enabled()) << "the list as it is at the end";
  world->Destroy(a);
  Step();
  g.driver->DisablePreventRetriggerColliders(0.1f);  // a destroyed entry is skipped
  StepSeconds(0.15f);
  EXPECT_TRUE(cb->enabled());
}

TEST_F(CrackTest, TheForcedBreakHidesTheRingAndExplodesTheBrokenOne035sLater) {
  Group g = MakeGroup(8);
  Step(2);
  // The swap of the two rings happens within this call, and only the explosion waits for the
  // delay. That is why both active flags can be checked without a step.
  g.driver->ForceScheduleActivateAndExplode(0.35f, {10, 4, 0});
  EXPECT_FALSE(g.intact->activeSelf());
  EXPECT_TRUE(g.brokenObj->activeSelf());
  EXPECT_EQ(g.broken->crackParts.size(), 8u) << "the broken ring collected its children when it woke";
  StepSeconds(0.3f);
  EXPECT_FALSE(g.broken->hasExploded);
  StepSeconds(0.1f);
  EXPECT_TRUE(g.broken->hasExploded) << "the broken ring's own component explodes";
  EXPECT_FALSE(g.driver->hasExploded);
  // Pieces have no Rigidbody until they explode, so its presence tells whether the explosion
  // reached them.
  for (GameObject* p : g.pieces) ASSERT_NE(p->GetComponent<Rigidbody>(), nullptr);
  // The explosion comes at 0.35 s and the removal 3 s later, at 3.35 s. The checks fall on either
  // side of it, at about 3.3 s and 3.5 s.
  StepSeconds(2.9f);
  EXPECT_NE(Find("Ring/Broken"), nullptr);
  StepSeconds(0.2f);
  EXPECT_EQ(Find("Ring/Broken"), nullptr) << "destroyed 3 s after the forced explosion";
  EXPECT_NE(Find("Ring"), nullptr);
}

TEST_F(CrackTest, TheRedLockRefusesAndCancelsTheForcedBreak) {
  Group g = MakeGroup(8);
  Step(2);
  g.driver->FlashRingRedImmediate();
  // The lock lasts 0.5 s from the flash. The first attempt at 0.45 s falls inside it, and the
  // second at 0.55 s is accepted.
  StepSeconds(0.45f);
  g.driver->ForceScheduleActivateAndExplode(0.35f, {});
  EXPECT_TRUE(g.intact->activeSelf()) << "within 0.5 s of the flash nothing happens at all";
  StepSeconds(0.1f);
  g.driver->ForceScheduleActivateAndExplode(0.35f, {});
  EXPECT_FALSE(g.intact->activeSelf());
  StepSeconds(0.2f);
  // This flash comes 0.2 s into the delay and locks until 0.7 s. The explosion is due at 0.35 s,
  // finds the lock and is dropped.
  g.driver->FlashRingRedImmediate();  // a graze during the delay
  StepSeconds(0.4f);
  EXPECT_FALSE(g.broken->hasExploded) << "the explosion after the delay is cancelled";
  // Cancelling does not undo the swap: the intact ring stays hidden and the broken one stays
  // visible with its pieces in place, without bodies.
  EXPECT_FALSE(g.intact->activeSelf());
  EXPECT_TRUE(g.brokenObj->activeSelf());
  for (GameObject* p : g.pieces) EXPECT_EQ(p->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(CrackTest, PiecesShakeThenLeaveOneAfterAnotherWithTheirMassAndDrags) {
  Group g = MakeGroup(8);
  Step(2);
  g.driver->ForceScheduleActivateAndExplode(0.0f, {10, 3, 0});
  // Even a delay of zero takes effect in a later step, not inside the call.
  Step();
  CrackPartsRings* b = g.broken;
  ASSERT_TRUE(b->hasExploded);
  for (GameObject* p : g.pieces) {
    Rigidbody* rb = p->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isKinematic) << "held while it shakes";
    EXPECT_FALSE(rb->useGravity);
  }
  EXPECT_EQ(g.pieces[0]->GetComponent<MeshRenderer>()->material()->GetColor("_Color").g < 1.0f, true)
      << "the piece flashes towards red while it shakes";
  StepSeconds(0.4f);
  EXPECT_GE(b->releasedParts, 1);
  EXPECT_LT(b->releasedParts, 8) << "released one after another, 0.03 s apart";
  // The last of eight pieces leaves 7 * 0.03 = 0.21 s after the first. One is already out, so
  // another 0.25 s is enough for the rest.
  StepSeconds(0.25f);
  ASSERT_EQ(b->releasedParts, 8);
  for (GameObject* p : g.pieces) {
    Rigidbody* rb = p->GetComponent<Rigidbody>();
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_TRUE(rb->useGravity);
    EXPECT_FLOAT_EQ(rb->mass, 0.05f);
    EXPECT_FLOAT_EQ(rb->drag, 0.35f + 0.25f) << "extra drag during the capped fall";
    EXPECT_FLOAT_EQ(rb->angularDrag, 0.08f);
    // With Z and the rotations about X and Y frozen, the pieces can only move in the X-Y plane and
    // spin about Z.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                                   RigidbodyConstraints::FreezeRotationY);
  }
}

TEST_F(CrackTest, TheCappedFallHoldsFallingSpeedThenHandsBackTheDragAndPiecesShrinkAway) {
  Group g = MakeGroup(8);
  g.broken->breakScaleDuration = 2.0f;  // past the capped fall, before the broken ring goes at 3 s
  // Without shake and stagger the pieces all start together, so the times below hold for each of
  // them alike.
  g.broken->preShakeDuration = 0.0f;
  g.broken->breakStaggerBetweenParts = 0.0f;
  Step(2);
  g.driver->ForceScheduleActivateAndExplode(0.0f, {10, 3, 0});
  Step();
  float worst = 0;
  for (int f = 0; f < 80; ++f) {  // 1.33 s, inside the 1.5 s capped fall
    Step();
    // Falling is negative Y, so the sign is turned and the largest value seen is the fastest fall
    // of the whole group.
    for (GameObject* p : g.pieces) worst = std::max(worst, -p->GetComponent<Rigidbody>()->velocity.y);
  }
  EXPECT_LE(worst, 2.0f + 0.2f) << "at most one step of gravity above the cap";
  EXPECT_GT(worst, 1.5f) << "and it does fall that fast";
  // This brings the time to about 1.65 s, past the capped fall of 1.5 s, so the extra 0.25 of drag
  // must be gone. The next wait reaches 2.15 s, after the shrink of 2 s but before the broken ring
  // goes at 3 s.
  StepSeconds(0.3f);
  for (GameObject* p : g.pieces) EXPECT_FLOAT_EQ(p->GetComponent<Rigidbody>()->drag, 0.35f);
  StepSeconds(0.5f);
  ASSERT_NE(Find("Ring/Broken"), nullptr);
  EXPECT_EQ(g.brokenObj->transform()->childCount(), 0) << "each piece is destroyed at the end of its shrink";
}

TEST_F(CrackTest, FourPiecesFallStraightDownKeepingTheirXAndSpinAboutX) {
  Group g = MakeGroup(4);
  g.broken->preShakeDuration = 0.0f;
  Step(2);
  g.driver->ForceScheduleActivateAndExplode(0.0f, {10, 3, 0});
  StepSeconds(0.2f);
  for (GameObject* p : g.pieces) {
    Rigidbody* rb = p->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    // Four pieces use other constraints than eight: X is frozen here and Z is free, and the one
    // rotation left is about X. The X position must therefore stay at the ring's 10.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY |
                                   RigidbodyConstraints::FreezeRotationZ);
    EXPECT_NEAR(p->transform()->position().x, 10.0f, 1e-4f);
    EXPECT_LT(rb->velocity.y, 0.0f);
    EXPECT_NEAR(rb->angularVelocity.y, 0.0f, 1e-5f);
    EXPECT_NEAR(rb->angularVelocity.z, 0.0f, 1e-5f);
    // The spin may turn either way, so only its size is checked.
    EXPECT_GT(std::fabs(rb->angularVelocity.x), 0.0f);
  }
}

TEST_F(CrackTest, ThePlainPathNeedsEnableBreakAndExplodesOnce) {
  Group g = MakeGroup(8);
  Step(2);
  g.driver->ScheduleActivateAndExplode(0.0f, {});
  EXPECT_TRUE(g.intact->activeSelf()) << "refused without enableBreak";
  g.driver->enableBreak = true;
  // The flag is set on both components, since the schedule runs on the driver while the explosion
  // runs on the broken ring.
  g.broken->enableBreak = true;
  g.driver->ScheduleActivateAndExplode(0.1f, {10, 3, 0});
  StepSeconds(0.15f);
  EXPECT_TRUE(g.broken->hasExploded);
  int released = 0;
  StepSeconds(1.0f);
  released = g.broken->releasedParts;
  g.broken->ExplodeFrom({});  // refused: already exploded
  StepSeconds(1.0f);
  EXPECT_EQ(g.broken->releasedParts, released);
  // About 5.15 s have passed since the schedule and the explosion came at 0.1 s, which puts this
  // just beyond its 5 s. The forced path removes the ring after 3 s.
  StepSeconds(3.0f);
  EXPECT_EQ(Find("Ring/Broken"), nullptr) << "destroyed 5 s after the plain explosion";
}

TEST_F(CrackTest, ExplodeOnEnableNeedsEnableBreakAndTheForcedPathIgnoresHasExploded) {
  Group g = MakeGroup(8);
  g.broken->explodeOnEnable = true;
  Step(2);
  g.brokenObj->SetActive(true);
  Step();
  EXPECT_FALSE(g.broken->hasExploded) << "enableBreak off: enabling does nothing";
  // Set by hand to look like an earlier explosion. The bypass must ignore both this and the
  // missing enableBreak, and still release all eight pieces.
  g.broken->hasExploded = true;
  g.broken->breakScaleDuration = 0.0f;  // no shrink: released pieces stay until the object goes
  g.broken->EnableAndExplodeBypass({10, 3, 0});
  StepSeconds(1.0f);
  EXPECT_EQ(g.broken->releasedParts, 8);
  EXPECT_EQ(g.brokenObj->transform()->childCount(), 8);
  StepSeconds(2.1f);
  EXPECT_EQ(Find("Ring/Broken"), nullptr);
}

TEST_F(CrackTest, EmptyReferencesAndEntriesAreSkipped) {
  GameObject* lone = Make("Lone");
  auto* cr = lone->AddComponent<CrackPartsRings>();
  Step(2);
  EXPECT_TRUE(cr->crackParts.empty());
  cr->DisableHideCollidersFor(0.5f);
  cr->DisablePreventRetriggerColliders(0.5f);
  cr->FlashRingRedImmediate();
  EXPECT_EQ(cr->redLockUntil, 0.0f) << "no intact ring: no flash, no lock";
  // The flash above set no lock, so the refusal below comes from the empty piece list and not from
  // the red lock.
  cr->ForceScheduleActivateAndExplode(0.0f, {});
  Step();
  EXPECT_FALSE(cr->hasExploded) << "no pieces: the forced explosion is refused";
  Group g = MakeGroup(3);
  // The list is filled by hand before the broken ring wakes. Its entries are Refs, so the
  // destroyed middle piece reads as empty and is passed over, leaving two of three to be released.
  g.broken->crackParts = {Ref<GameObject>(g.pieces[0]), Ref<GameObject>(g.pieces[1]), Ref<GameObject>(g.pieces[2])};
  Step();
  world->Destroy(g.pieces[1]);
  Step();
  g.driver->ForceScheduleActivateAndExplode(0.0f, {});
  StepSeconds(1.0f);
  EXPECT_EQ(g.broken->releasedParts, 2);
}

}  // namespace
}  // namespace hw::test
