/*
 * Checks the particle simulation: random seeding, emission by rate and by burst, lifetimes,
 * control of child effects, motion and the billboard mesh. An effect advances either by Play
 * followed by Update calls, or by Simulate, which runs a stretch of time in one call. Both must
 * lead to the same state. Most tests start from BurstOnly, whose exact counts make emission and
 * death easy to follow.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_effect.h"

namespace hw {
namespace {

// With no continuous rate, the particle count depends on bursts alone. A burst lists its start
// time, count, cycles and the interval between cycles.
ParticleEffect BurstOnly(int count) {
  ParticleEffect p;
  p.rateOverTime = 0.0f;
  p.looping = false;
  p.duration = 1.0f;
  p.startLifetime = 0.5f;
  p.bursts = {{0.0f, count, 1, 0.01f}};
  return p;
}

TEST(ParticleSimulation, SameSeedSameParticlesOtherSeedOthers) {
  // Each run builds a new effect, so the seed is the only thing that differs.
  auto run = [](std::uint32_t seed) {
    ParticleEffect p;
    p.SetSeed(seed);
    p.startSpeed = {1.0f, 4.0f};
    p.startSize = {0.1f, 0.5f};
    p.gravityModifier = 0.3f;
    p.Simulate(1.3f);
    return p.Particles();
  };
  auto a = run(7), b = run(7), c = run(8);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  bool anyDifferent = false;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position.x, b[i].position.x);
    EXPECT_EQ(a[i].position.y, b[i].position.y);
    EXPECT_EQ(a[i].size, b[i].size);
    // Another seed may give a different number of particles, so the index is checked against c as
    // well.
    if (i < c.size() && a[i].position != c[i].position) anyDifferent = true;
  }
  EXPECT_TRUE(anyDifferent);
}

TEST(ParticleSimulation, SimulateWithRestartIgnoresEarlierState) {
  ParticleEffect p;
  p.SetSeed(3);
  p.Simulate(0.7f);
  auto first = p.Particles();
  p.Play();
  // Moves the effect well away from its first state, so the restart has something to discard.
  p.Update(2.0f);
  p.Simulate(0.7f, true, true);
  ASSERT_EQ(p.Particles().size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(p.Particles()[i].position.z, first[i].position.z);
  // Simulating on without restart continues from where it was.
  p.Simulate(0.3f, true, false);
  EXPECT_GT(p.ParticleCount(), static_cast<int>(first.size()));
}

TEST(ParticleSimulation, SimulateMatchesPlayingFrameByFrame) {
  ParticleEffect a, b;
  a.SetSeed(11);
  b.SetSeed(11);
  a.Simulate(1.0f);
  b.Play();
  // 50 steps of 0.02 cover the same second as the single Simulate call.
  for (int i = 0; i < 50; ++i) b.Update(0.02f);
  ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
  for (int i = 0; i < a.ParticleCount(); ++i) EXPECT_NEAR(a.Particles()[i].position.z, b.Particles()[i].position.z, 1e-4f);
}

TEST(ParticleEmission, RateOverTimeEmitsRateTimesSeconds) {
  ParticleEffect p;
  p.rateOverTime = 20.0f;
  // Longer than the two seconds simulated, so none die and the count equals those emitted: 20 * 2
  // = 40.
  p.startLifetime = 10.0f;
  p.Simulate(2.0f);
  EXPECT_NEAR(p.ParticleCount(), 40, 1);
}

TEST(ParticleEmission, BurstsFireOnceAtTheirTimeAndRespectCyclesAndCap) {
  ParticleEffect p = BurstOnly(30);
  p.bursts.push_back({0.5f, 5, 3, 0.1f});
  p.startLifetime = 5.0f;
  p.Play();
  p.Update(0.01f);
  EXPECT_EQ(p.ParticleCount(), 30);
  // The clock is at 0.46, just short of the second burst.
  p.Update(0.45f);
  EXPECT_EQ(p.ParticleCount(), 30);
  p.Update(0.1f);   // 0.56: first cycle of the second burst
  EXPECT_EQ(p.ParticleCount(), 35);
  p.Update(0.2f);   // 0.76: the other two cycles
  // Cycles fall at 0.5, 0.6 and 0.7 with 5 particles each: 30 + 15 = 45.
  EXPECT_EQ(p.ParticleCount(), 45);
  p.Update(0.2f);
  EXPECT_EQ(p.ParticleCount(), 45);

  ParticleEffect capped = BurstOnly(500);
  capped.maxParticles = 100;
  capped.Simulate(0.1f);
  // A burst larger than the room left is cut down to the cap, not dropped.
  EXPECT_EQ(capped.ParticleCount(), 100);
}

TEST(ParticleLifecycle, NonLoopingSystemEndsWhenItsParticlesDie) {
  ParticleEffect p = BurstOnly(10);
  p.Play();
  EXPECT_TRUE(p.IsPlaying());
  p.Update(0.3f);
  EXPECT_EQ(p.ParticleCount(), 10);
  EXPECT_TRUE(p.IsAlive());
  p.Update(0.3f);  // lifetime 0.5 is over
  EXPECT_EQ(p.ParticleCount(), 0);
  EXPECT_TRUE(p.IsPlaying());  // the one-second duration is not
  // The clock reaches 1.1, past the duration, and no particles remain; both conditions are now
  // met.
  p.Update(0.5f);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_FALSE(p.IsAlive());
}

TEST(ParticleLifecycle, LoopingBurstRefiresEveryCycle) {
  ParticleEffect p = BurstOnly(4);
  p.looping = true;
  p.duration = 0.5f;
  // Outlives the test, so the total shows both bursts: 4 at time 0 and 4 at 0.5.
  p.startLifetime = 10.0f;
  p.Play();
  for (int i = 0; i < 60; ++i) p.Update(1.0f / 60.0f);  // one second: two cycles
  EXPECT_EQ(p.ParticleCount(), 8);
}

TEST(ParticleLifecycle, StopKeepsOrClearsParticlesAndPlayRestarts) {
  ParticleEffect p = BurstOnly(10);
  p.startLifetime = 5.0f;
  p.Play();
  p.Update(0.1f);
  p.Stop();
  EXPECT_FALSE(p.IsEmitting());
  EXPECT_EQ(p.ParticleCount(), 10);
  // Stopped isn't dead: an effect stays alive while it still has particles.
  EXPECT_TRUE(p.IsAlive());
  p.Update(0.1f);
  EXPECT_EQ(p.ParticleCount(), 10);  // no new ones while stopped
  p.Play();
  p.Update(0.02f);
  // Ten survivors plus ten new ones; Play restarts the clock without clearing.
  EXPECT_EQ(p.ParticleCount(), 20);  // a fresh cycle fires its burst again
  p.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(p.ParticleCount(), 0);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_FALSE(p.IsAlive());
}

TEST(ParticleLifecycle, ChildrenFollowPlayStopClearAndCountForAlive) {
  auto parent = std::make_shared<ParticleEffect>(BurstOnly(3));
  auto child = std::make_shared<ParticleEffect>(BurstOnly(5));
  child->startLifetime = 5.0f;
  parent->children.push_back(child);
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  parent->Update(0.1f);
  EXPECT_EQ(child->ParticleCount(), 5);
  // The parent's lifetime of 0.5 and duration of 1 have passed, but the child's particles live for
  // 5.
  parent->Update(1.0f);  // the parent's own particles and duration are over
  // The argument says whether children count. An owner that removes finished effects needs true,
  // or it would cut the child short.
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive(true));
  parent->Clear();
  EXPECT_EQ(child->ParticleCount(), 0);
  parent->Play();
  // With false, only the parent stops.
  parent->Stop(false);
  EXPECT_TRUE(child->IsEmitting());
  parent->Stop(true);
  EXPECT_FALSE(child->IsEmitting());
  parent->Simulate(0.1f);
  // Simulate reaches the children too and restarts them, so the child's burst fires again.
  EXPECT_EQ(child->ParticleCount(), 5);
}

TEST(ParticleMotion, SpeedDirectionGravityAndStartDelay) {
  ParticleEffect p = BurstOnly(20);
  // A zero angle sends particles straight along the emitter's forward axis, so their path can be
  // predicted.
  p.coneAngle = 0.0f;
  p.startSpeed = 2.0f;
  p.startLifetime = 5.0f;
  p.gravityModifier = 1.0f;
  p.SetEmitterPose({1, 2, 3}, Quat::AngleAxis(90, {0, 1, 0}));  // forward becomes +X
  p.Simulate(1.0f);
  ASSERT_EQ(p.ParticleCount(), 20);
  const Particle& q = p.Particles()[0];
  EXPECT_NEAR(q.position.x, 1.0f + 2.0f * 1.0f, 0.05f);
  EXPECT_NEAR(q.position.z, 3.0f, 1e-3f);
  EXPECT_NEAR(q.velocity.y, -9.81f, 0.01f);
  // The fall is about 4.9 after one second, so y is near -2.9, below the limit of -2.
  EXPECT_LT(q.position.y, 2.0f - 4.0f);  // about g/2 t^2 below

  ParticleEffect delayed = BurstOnly(4);
  delayed.startDelay = 0.5f;
  delayed.Play();
  delayed.Update(0.4f);
  EXPECT_EQ(delayed.ParticleCount(), 0);
  // At 0.6 the delay is over; burst times count from the end of the delay.
  delayed.Update(0.2f);
  EXPECT_EQ(delayed.ParticleCount(), 4);
}

TEST(ParticleMesh, QuadsFaceTheCameraWithLifetimeColour) {
  ParticleEffect p = BurstOnly(3);
  p.startSize = 2.0f;
  p.startColor = {1, 0, 0, 1};
  p.colorOverLifetime = Gradient::FromTo({1, 1, 1, 1}, {1, 1, 1, 0});
  p.Simulate(0.25f);  // half the 0.5 s lifetime
  CameraView cam;
  Mesh m;
  p.BuildMesh(m, cam);
  ASSERT_TRUE(m.IsValid());
  EXPECT_EQ(m.VertexCount(), 12u);
  EXPECT_EQ(m.TriangleCount(), 6u);
  // The first two vertices share an edge of the quad, so their distance is the particle's size.
  EXPECT_NEAR(Vec3::Distance(m.positions[0], m.positions[1]), 2.0f, 1e-4f);
  EXPECT_NEAR(m.colors[0].a, 0.5f, 0.03f);
  // The start colour is multiplied by the lifetime gradient: green stays 0 * 1 = 0, and alpha
  // becomes 1 * 0.5.
  EXPECT_EQ(m.colors[0].g, 0.0f);
  Vec3 face = Vec3::Cross(m.positions[m.indices[1]] - m.positions[m.indices[0]], m.positions[m.indices[2]] - m.positions[m.indices[0]]);
  // The triangle's normal points against the view direction, so the front side is towards the
  // camera.
  EXPECT_LT(Vec3::Dot(face, cam.Forward()), 0.0f);
}

}  // namespace
}  // namespace hw
