// Proximity tween triggers: gathering, the craft's entry, both groups, and the
// level templates that use them.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/scene_render/particle_system.h"
#include "game/effects/proximity_tween_trigger.h"
#include "game/effects/tween_animation.h"
#include "tests/game/effects/effects_fixture.h"

namespace hw::test {
namespace {

// Builds small groups of tweens and particle systems around a ProximityTweenTrigger and checks
// what it gathers and what an entry does to them. When it starts, the trigger walks both object
// groups, adds the tweens and particles it finds to its lists and pauses the tweens, so the groups
// must be filled before the first step. An entry by a body tagged Player, or a direct call to
// Fire, plays the first group and then kills the tweens and stops the particles of the second.
class ProximityTest : public EffectsTest {
 protected:
  // The end value is an offset from where the object stands, and the ease is linear, so progress
  // is easy to work out: an offset of 1 has reached 0.6 after 0.3 s.
  TweenAnimation* Anim(GameObject* g, Vec3 end) {
    auto* a = g->AddComponent<TweenAnimation>();
    a->endValue = end;
    a->isRelative = true;
    a->duration = 0.5f;
    a->ease = Ease::Linear;
    return a;
  }
  // Played at once, so that a system found silent later must have been stopped by the trigger.
  ParticleSystem* Particles(GameObject* g) {
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->effect().rateOverTime = 50;
    ps->Play();
    return ps;
  }
  ProximityTweenTrigger* MakeTrigger(Vec3 at) {
    GameObject* g = Make("Trigger");
    g->transform()->set_position(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Thin along the flight direction: placed at x = 3 it spans 2.75 to 3.25. A probe 1.0 wide
    // that moves 0.2 a frame cannot jump over it.
    box->size = {0.5f, 10, 4};
    return g->AddComponent<ProximityTweenTrigger>();
  }
};

TEST_F(ProximityTest, GathersBothGroupsDepthFirstPausesTheirTweensAndSilencesTheFirstGroupsParticles) {
  GameObject* a = Make("A");
  GameObject* a1 = Make("A1", a->transform());
  GameObject* a2 = Make("A2", a->transform());
  GameObject* a11 = Make("A11", a1->transform());
  a11->SetActive(false);  // inactive descendants are gathered too
  GameObject* b = Make("B");
  TweenAnimation* ta = Anim(a, {1, 0, 0});
  TweenAnimation* t11 = Anim(a11, {1, 0, 0});
  TweenAnimation* t2 = Anim(a2, {1, 0, 0});
  TweenAnimation* tb = Anim(b, {0, 1, 0});
  ParticleSystem* pa1 = Particles(a1);
  ParticleSystem* pb = Particles(b);
  ProximityTweenTrigger* trig = MakeTrigger({5, 0, 0});
  TweenAnimation* preset = Anim(Make("Preset"), {0, 0, 1});
  trig->activeTweens.emplace_back(preset);
  // The empty reference stands for an unfilled slot in the scene; gathering has to skip it and
  // still take A.
  trig->activeObjects = {Ref<GameObject>(a), Ref<GameObject>(nullptr)};
  trig->deactiveObjects = {Ref<GameObject>(b)};
  // Shorter than the 0.5 s tweens, but long enough for one left running to show: A would be at x =
  // 0.6 instead of 0.
  StepSeconds(0.3f);
  // The preset, plus the tweens on A, A11 and A2. A1 carries only particles, so it adds no tween.
  ASSERT_EQ(trig->activeTweens.size(), 4u);
  EXPECT_EQ(trig->activeTweens[0].Get(), preset) << "entries set in the scene stay in front";
  EXPECT_EQ(trig->activeTweens[1].Get(), ta);
  EXPECT_EQ(trig->activeTweens[2].Get(), t11) << "depth first: A1's child before A2";
  EXPECT_EQ(trig->activeTweens[3].Get(), t2);
  ASSERT_EQ(trig->deactiveTweens.size(), 1u);
  EXPECT_EQ(trig->activeParticles.size(), 1u);
  EXPECT_EQ(trig->deactiveParticles.size(), 1u);
  for (TweenAnimation* t : {ta, t2, tb}) {
    EXPECT_FALSE(t->IsPlaying()) << "paused at start";
    EXPECT_FALSE(t->autoKill);
  }
  EXPECT_EQ(a->transform()->position().x, 0.0f);
  EXPECT_FALSE(pa1->isEmitting());
  EXPECT_EQ(pa1->particleCount(), 0);
  EXPECT_TRUE(pb->isEmitting()) << "the second group's particles run until the craft comes";
}

TEST_F(ProximityTest, OnlyThePlayerFiresItAndEachEntryRepeatsTheSteps) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  TweenAnimation* ta = Anim(a, {2, 0, 0});
  TweenAnimation* tb = Anim(b, {0, 2, 0});
  TweenAnimation* off = Anim(Make("A2", a->transform()), {0, 0, 2});
  off->isActive = false;  // the designers' switch: the trigger leaves it alone
  ParticleSystem* pa = Particles(a);
  ParticleSystem* pb = Particles(b);
  ProximityTweenTrigger* trig = MakeTrigger({3, 0, 0});
  trig->activeObjects = {Ref<GameObject>(a)};
  trig->deactiveObjects = {Ref<GameObject>(b)};
  GameObject* stranger = MakeProbe({0, 0, 0});
  // The same body makes both flights, so the tag is the only thing that differs between them.
  stranger->set_tag("Untagged");
  Step(2);
  // 30 steps of 0.2 carry the probe from x = 0 to 6, all the way through the trigger and out on
  // the far side.
  for (int i = 0; i < 30; ++i) {
    stranger->transform()->Translate({0.2f, 0, 0});
    Step();
  }
  EXPECT_EQ(a->transform()->position().x, 0.0f) << "an untagged body changes nothing";
  EXPECT_TRUE(tb->HasTween());
  stranger->set_tag("Player");
  // Back in front of the trigger and clear of it, so the second flight makes an entry of its own.
  stranger->transform()->set_position({0, 0, 0});
  Step(2);
  for (int i = 0; i < 30; ++i) {
    stranger->transform()->Translate({0.2f, 0, 0});
    Step();
  }
  StepSeconds(0.6f);
  EXPECT_NEAR(a->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_EQ(off->gameObject()->transform()->localPosition().z, 0.0f);
  EXPECT_FALSE(tb->HasTween()) << "the second group's tween is killed";
  // B never moved: its tween was paused from the start and was killed without being played.
  EXPECT_EQ(b->transform()->position().y, 0.0f);
  EXPECT_TRUE(pa->isEmitting());
  EXPECT_FALSE(pb->isEmitting());
  EXPECT_EQ(pb->particleCount(), 0);
  // A second entry: the completed tween stays at its end, the killed one stays killed.
  trig->Fire();
  StepSeconds(0.6f);
  // The tween is relative, so playing it again from its end would have carried A on to x = 4.
  EXPECT_NEAR(a->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_FALSE(tb->HasTween());
}

TEST_F(ProximityTest, AnObjectInBothGroupsIsPlayedThenKilledInTheSameEntry) {
  GameObject* both = Make("Both");
  TweenAnimation* t = Anim(both, {1, 0, 0});
  ParticleSystem* ps = Particles(both);
  // Far from everything else, so nothing but the direct call to Fire sets it off.
  ProximityTweenTrigger* trig = MakeTrigger({50, 0, 0});
  trig->activeObjects = {Ref<GameObject>(both)};
  trig->deactiveObjects = {Ref<GameObject>(both)};
  Step(2);
  trig->Fire();
  EXPECT_FALSE(t->HasTween());
  EXPECT_FALSE(ps->isEmitting());
  StepSeconds(0.6f);
  // 0.6 s outlasts the 0.5 s tween, so one that had survived the kill would have brought the
  // object to x = 1.
  EXPECT_EQ(both->transform()->position().x, 0.0f);
}

// The level templates: each moves what its comment says when the craft comes near.
struct MovingCase {
  const char* templateName;
  const char* moverPath;
  // Heights relative to the template's root. The root is placed at y = 2, so a start of -3.5 is
  // checked as -1.5 in the world.
  float startY, endY;
  // The trigger's x relative to the root: -9 with the root at 40 puts it at 31, and the probe
  // starts 3 units before that, at 28.
  float triggerX;
};

TEST_F(ProximityTest, LevelTemplatesMoveAsTheirCommentsSay) {
  const MovingCase cases[] = {
      {"RisingBlock", "RisingBlock/Block", -3.5f, 0.0f, -9.0f},
      {"ClosingGate", "ClosingGate/Jaws/Top", 6.5f, 4.5f, -10.0f},
      {"ClosingGate", "ClosingGate/Jaws/Bottom", -6.5f, -4.5f, -10.0f},
  };
  for (const MovingCase& c : cases) {
    SCOPED_TRACE(c.moverPath);
    // Each case gets an empty world. ClosingGate is used twice, and a copy left from the case
    // before could be found by the same path.
    world.reset();
    world = std::make_unique<World>();
    scene = world->CreateScene("Test");
    GameObject* root = Template(c.templateName, {40, 2, 0});
    ASSERT_NE(root, nullptr);
    GameObject* mover = Find(c.moverPath);
    ASSERT_NE(mover, nullptr);
    GameObject* craft = MakeProbe({40 + c.triggerX - 3, 2, 0});
    StepSeconds(1.0f);
    EXPECT_NEAR(mover->transform()->position().y, 2 + c.startY, 1e-4f) << "waits for the craft";
    // Fly at cruise speed 5 up to the trigger and on, as far as the template itself.
    for (int i = 0; i < 60 * 3 && craft->transform()->position().x < 40; ++i) {
      // 5 units a second, so the 12 units from 28 to 40 take 144 frames, within the limit of 180.
      // From the trigger to the template is 9 units, which leaves the block about 1.8 s to move.
      craft->transform()->Translate({5.0f / 60, 0, 0});
      Step();
    }
    // Checked without further steps, so a move still under way when the craft arrives would fail
    // here.
    EXPECT_NEAR(mover->transform()->position().y, 2 + c.endY, 1e-3f) << "settled before the craft arrives";
  }
}

TEST_F(ProximityTest, ClosingGateLeavesAGapWiderThanATiltedCraft) {
  Template("ClosingGate", {0, 0, 0});
  Find("ClosingGate/Trigger")->GetComponent<ProximityTweenTrigger>();
  // The trigger gathers its tweens when it starts, so Fire would have nothing to play before these
  // frames.
  Step(2);
  Find("ClosingGate/Trigger")->GetComponent<ProximityTweenTrigger>()->Fire();
  StepSeconds(2.0f);
  // The gap lies between the underside of the upper jaw and the top of the lower one, hence min
  // for one and max for the other.
  float top = Find("ClosingGate/Jaws/Top")->GetComponent<BoxCollider>()->bounds().min().y;
  float bottom = Find("ClosingGate/Jaws/Bottom")->GetComponent<BoxCollider>()->bounds().max().y;
  EXPECT_NEAR(top - bottom, 3.0f, 1e-3f);
  EXPECT_GT(top - bottom, 1.0f + 1.0f) << "the craft's collider tilted 45 degrees is about 1.0 high";
}

}  // namespace
}  // namespace hw::test
