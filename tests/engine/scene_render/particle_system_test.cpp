/*
 * Drives particle systems through play, stop, emit and simulate, and checks particle counts,
 * positions and colours. MakeSystem turns playOnAwake off and fixes the rate and lifetime, so a
 * test decides itself when emission starts. Calls on a root reach its child systems unless false
 * is passed. Particles come either from stepping the world or directly from Simulate and Emit. One
 * test pairs a system with a trail, as both prepare and hand out their own material in the same
 * way.
 */
#include "engine/scene_render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/scene_render/trail_renderer.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

class ParticleSystemTest : public WorldTest {
 protected:
  ParticleSystem* MakeSystem(const char* name, Transform* parent = nullptr) {
    auto* ps = Make(name, parent)->AddComponent<ParticleSystem>();
    ps->effect().playOnAwake = false;
    // At 50 a second, half a second gives about 25 particles, and a lifetime of 2 s means none of
    // them has expired by then.
    ps->effect().rateOverTime = 50;
    ps->effect().startLifetime = 2.0f;
    return ps;
  }
};

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildSystems) {
  ParticleSystem* root = MakeSystem("Fx");
  ParticleSystem* child = MakeSystem("Sparks", root->transform());
  root->Play();
  EXPECT_TRUE(root->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  Step(30);
  EXPECT_GT(root->particleCount(), 0);
  EXPECT_GT(child->particleCount(), 0);

  // A plain stop ends emission but leaves live particles, which is why the clear below still has
  // something to remove.
  root->Stop(false);  // this system only
  EXPECT_FALSE(root->isEmitting());
  EXPECT_TRUE(child->isEmitting());
  // Clear takes the child along by default, yet the child goes on emitting: it has no particles
  // here but still counts as alive at the end.
  root->Clear();
  EXPECT_EQ(root->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 0);
  root->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(root->IsAlive(false));
  EXPECT_TRUE(root->IsAlive(true));  // the child is still playing
}

TEST_F(ParticleSystemTest, ReserveMakesRoomForTheFamilyAndEmitsNothing) {
  ParticleSystem* root = MakeSystem("Fx");
  ParticleSystem* child = MakeSystem("Sparks", root->transform());
  root->effect().maxParticles = 40;
  // The reserve is capped, so a large maximum does not claim memory for 5000 particles up front;
  // the root's 40 is below the cap and is met in full.
  child->effect().maxParticles = 5000;  // room is made for up to 128 at first
  child->gameObject()->SetActive(false);  // inactive members too
  root->Reserve();
  // Capacity is checked rather than size, since reserving must not create particles.
  EXPECT_GE(root->effect().Particles().capacity(), 40u);
  EXPECT_GE(child->effect().Particles().capacity(), 128u);
  EXPECT_EQ(root->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PreparedOwnMaterialsWaitForFirstUseAndStartFromTheSharedValues) {
  // Particle systems and trails alike: the prepared copy is not drawn until asked for.
  auto shared = Material::Create("Standard");
  shared->SetColor("_Color", {1, 1, 1, 1});
  ParticleSystem* ps = MakeSystem("Fx");
  ps->effect().material = shared;
  auto* trail = Make("Trail")->AddComponent<TrailRenderer>();
  trail->material = shared;
  ps->PrepareOwnMaterial();
  trail->PrepareOwnMaterial();
  EXPECT_EQ(ps->effect().material, shared);
  EXPECT_EQ(trail->material, shared);
  shared->SetColor("_Color", {0, 0, 1, 1});
  // Both ownMaterial calls run while the list is built, before the first pass of the loop, so the
  // red written to one copy cannot explain the colour of the other.
  for (const std::shared_ptr<Material>& own : {ps->ownMaterial(), trail->ownMaterial()}) {
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->GetColor("_Color"), (Color{0, 0, 1, 1}));
    own->SetColor("_Color", {1, 0, 0, 1});
  }
  EXPECT_EQ(ps->effect().material, ps->ownMaterial()) << "the copy is kept";
  EXPECT_NE(ps->ownMaterial(), trail->ownMaterial());
  EXPECT_EQ(shared->GetColor("_Color"), (Color{0, 0, 1, 1}));
}

TEST_F(ParticleSystemTest, ParticlesStartAtTheObjectAndHoldWhileTimeIsStopped) {
  ParticleSystem* ps = MakeSystem("Fx");
  // Without speed a particle stays where it was born, so its position still shows the emitter's.
  ps->effect().startSpeed = 0.0f;
  ps->transform()->set_position({10, 4, 0});
  ps->Play();
  Step(10);
  ASSERT_GT(ps->particleCount(), 0);
  EXPECT_NEAR(ps->effect().Particles().front().position.x, 10.0f, 1e-4);
  int count = ps->particleCount();
  Time::setTimeScale(0.0f);
  Step(10);
  // The time scale is static and outlives this test, so it is set back to 1.
  Time::setTimeScale(1.0f);
  EXPECT_EQ(ps->particleCount(), count);
}

TEST_F(ParticleSystemTest, SimulateFromTheStartIsRepeatable) {
  ParticleSystem* ps = MakeSystem("Fx");
  ps->effect().startSpeed = FloatRange(1.0f, 4.0f);
  ps->Simulate(0.5f);
  // Taken as a copy, because the second Simulate refills the system's own list.
  std::vector<Particle> first = ps->effect().Particles();
  ps->Simulate(0.5f);
  ASSERT_EQ(ps->effect().Particles().size(), first.size());
  ASSERT_FALSE(first.empty());
  // Speeds are drawn from 1 to 4, so equal positions mean the second run drew the same random
  // values.
  EXPECT_EQ(ps->effect().Particles().back().position, first.back().position);
}

TEST_F(ParticleSystemTest, StartColourAppliesToParticlesEmittedFromThen) {
  ParticleSystem* ps = MakeSystem("Fx");
  ps->Play();
  Step(5);
  ps->set_startColor({1, 0, 0, 1});
  ps->Emit(1);
  // New particles go to the back of the list and the oldest stay in front, still in the white they
  // were emitted with.
  EXPECT_EQ(ps->effect().Particles().back().color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(ps->effect().Particles().front().color, (Color{1, 1, 1, 1}));
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenEnabled) {
  GameObject* g = Make("Auto");
  // The object is inactive before the component is added, so the first enable happens at
  // SetActive(true) and not inside AddComponent.
  g->SetActive(false);
  auto* ps = g->AddComponent<ParticleSystem>();
  EXPECT_FALSE(ps->isPlaying());
  g->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
}  // namespace hw::test
