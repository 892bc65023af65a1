/*
 * Checks rigidbody motion against figures worked out by hand, with a fixed step of 0.02 s. Most
 * tests build a body through the fixture, set its fields, queue forces or moves, run a number of
 * steps and read back velocity and pose; queued input takes effect at the step and not at the
 * call. One test looks at the drawn pose between steps. The last builds its own world twice and
 * demands the same bits from both runs, which relies on clearing the contact log they share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hw::test {
namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, GravityAndDragMatchTheHandComputedSteps) {
  SphereCollider* s = Sphere("ball", {0, 10, 0}, 0.5f);
  // The true switches gravity on for this body; tests that leave it out expect no fall.
  Rigidbody* rb = Body(s, true);
  rb->drag = 0.5f;
  rb->velocity = {3, 0, 0};
  Physics(2);
  // v' = (v + g dt) / (1 + drag dt), x' = x + v' dt, with dt = 0.02.
  const double k = 1.0 / (1.0 + 0.5 * 0.02);
  // The new velocity moves the body, not the old one. Here vy1 = -0.1962 / 1.01 = -0.19426 and vy2
  // = -0.38659, so y ends at 10 - 0.58085 * 0.02 = 9.98838.
  double vy1 = (0 - 9.81 * 0.02) * k, vy2 = (vy1 - 9.81 * 0.02) * k;
  double vx1 = 3 * k, vx2 = vx1 * k;
  EXPECT_NEAR(rb->velocity.y, vy2, 1e-6);
  EXPECT_NEAR(rb->velocity.x, vx2, 1e-6);
  EXPECT_NEAR(s->transform()->position().y, 10 + (vy1 + vy2) * 0.02, 1e-5);
  EXPECT_NEAR(s->transform()->position().x, (vx1 + vx2) * 0.02, 1e-5);
  // Gravity is a world setting.
  Physics::set_gravity({0, 0, 0});
  // Drag has to go too, or it would still shrink the velocity and the exact comparison below would
  // fail.
  rb->drag = 0;
  Vec3 v = rb->velocity;
  Physics(1);
  EXPECT_EQ(rb->velocity.y, v.y);
}

TEST_F(RigidbodyTest, Constraints56FreezeZAndRotationAboutXAndY) {
  SphereCollider* s = Sphere("craft", {0, 0, 0}, 0.5f);
  Rigidbody* rb = Body(s);
  rb->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                    RigidbodyConstraints::FreezeRotationY;
  // The three flags are separate bits, 8 + 16 + 32 = 56, the same number the scene data uses.
  ASSERT_EQ(rb->constraints, 56);
  rb->angularDrag = 0;
  rb->velocity = {1, 2, 3};
  rb->angularVelocity = {1, 1, 1};
  // This pushes along the frozen axis, so the freeze must also hold against forces applied in the
  // step, not just against the starting velocity.
  rb->AddForce({0, 0, 50}, ForceMode::Impulse);
  Physics(5);
  Vec3 p = s->transform()->position();
  EXPECT_EQ(p.z, 0.0f);
  // Five steps make 0.1 s, so the free axes move 1 * 0.1 and 2 * 0.1.
  EXPECT_NEAR(p.x, 0.1f, 1e-5f);
  EXPECT_NEAR(p.y, 0.2f, 1e-5f);
  EXPECT_EQ(rb->velocity.z, 0.0f);
  EXPECT_EQ(rb->angularVelocity.x, 0.0f);
  EXPECT_EQ(rb->angularVelocity.y, 0.0f);
  EXPECT_NEAR(rb->angularVelocity.z, 1.0f, 1e-6f);
  // Turned only about Z: 1 rad/s for 0.1 s.
  Quat expected = Quat::AngleAxis(0.1f * kRad2Deg, {0, 0, 1});
  EXPECT_LT(Quat::Angle(s->transform()->rotation(), expected), 0.01f);
}

TEST_F(RigidbodyTest, ForceModesScaleByMassAndStepAsExpected) {
  // Force uses both mass and step (10 / 2 * 0.02 = 0.1), Acceleration only the step (0.2), Impulse
  // only the mass (5), and VelocityChange neither (10).
  struct Case {
    ForceMode mode;
    float expectedVx;  // mass 2, one step of 0.02 s, input 10
  };
  const Case cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
                        {ForceMode::Acceleration, 10.0f * 0.02f},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    Rigidbody* rb = Body(Sphere("b", {0, 0, 0}, 0.5f));
    rb->mass = 2;
    rb->AddForce({10, 0, 0}, c.mode);
    EXPECT_EQ(rb->velocity.x, 0.0f);  // applied by the step, not at once
    Physics(1);
    EXPECT_NEAR(rb->velocity.x, c.expectedVx, 1e-5f) << static_cast<int>(c.mode);
    Physics(1);  // forces do not linger
    EXPECT_NEAR(rb->velocity.x, c.expectedVx, 1e-5f) << static_cast<int>(c.mode);
    // The next case starts its sphere at the same origin, where this one would still overlap it
    // and disturb the velocity.
    world->Destroy(rb->gameObject());
  }
}

TEST_F(RigidbodyTest, TorqueImpulseUsesInertiaAndIsCappedByMaxAngularVelocity) {
  BoxCollider* b = Box("piece", {0, 0, 0}, {1, 1, 1});
  Rigidbody* rb = Body(b);
  rb->mass = 6;  // box inertia m/12 (1 + 1) = 1 about every axis
  rb->angularDrag = 0;
  rb->AddTorque({0, 0, 2}, ForceMode::Impulse);
  Physics(1);
  EXPECT_NEAR(rb->angularVelocity.z, 2.0f, 1e-5f);
  // Uncapped, this would add 100 / 1 to the 2 rad/s already there and give 102.
  rb->AddTorque({0, 0, 100}, ForceMode::Impulse);
  Physics(1);
  EXPECT_NEAR(rb->angularVelocity.Magnitude(), rb->maxAngularVelocity, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndFollowsMovePosition) {
  Rigidbody* rb = Body(Sphere("k", {0, 0, 0}, 0.5f), true);
  rb->isKinematic = true;
  // A dynamic body would travel 5 * 0.04 = 0.2 in these two steps; a kinematic one must stay put
  // although its velocity is set.
  rb->velocity = {5, 0, 0};
  Physics(2);
  EXPECT_EQ(rb->position(), Vec3(0, 0, 0));
  rb->MovePosition({1, 2, 3});
  EXPECT_EQ(rb->position(), Vec3(0, 0, 0));  // reached at the step
  Physics(1);
  EXPECT_EQ(rb->position(), Vec3(1, 2, 3));
}

TEST_F(RigidbodyTest, DynamicBodyRestsOnTheGroundInsteadOfFallingThrough) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  SphereCollider* s = Sphere("ball", {0, 1, 0}, 0.5f);
  Rigidbody* rb = Body(s, true);
  // Three seconds: the ball needs about 0.32 s to drop the 0.5 to the ground, whose top is at y =
  // 0, and has the rest to settle. The velocity tolerance of 0.25 leaves room for one step of
  // gravity, 0.1962.
  Physics(150);
  EXPECT_NEAR(s->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(rb->velocity.y, 0.0f, 0.25f);
}

TEST_F(RigidbodyTest, InterpolationDrawsBetweenTheLastTwoStepPoses) {
  SphereCollider* s = Sphere("craft", {0, 0, 0}, 0.5f);
  Rigidbody* rb = Body(s);
  rb->interpolation = RigidbodyInterpolation::Interpolate;
  rb->velocity = {10, 0, 0};
  Step(1, 0.02f);  // one step: from 0 to 0.2
  Step(1, 0.01f);  // half a step pending
  // The expected drawn position depends on this fraction: 0 + (0.2 - 0) * 0.5 = 0.1, while
  // position() already reports the finished step at 0.2.
  ASSERT_NEAR(Time::fixedStepFraction(), 0.5f, 1e-4f);
  EXPECT_NEAR(rb->position().x, 0.2f, 1e-6f);
  EXPECT_NEAR(rb->renderPosition().x, 0.1f, 1e-5f);
  // Without interpolation the drawn pose is the body's.
  rb->interpolation = RigidbodyInterpolation::None;
  EXPECT_NEAR(rb->renderPosition().x, 0.2f, 1e-6f);
  // A teleport shows at once, not smeared from the old place.
  rb->interpolation = RigidbodyInterpolation::Interpolate;
  // The fraction is still 0.5, so a blend from the old step pose at 0 would draw 2.5.
  rb->set_position({5, 0, 0});
  EXPECT_NEAR(rb->renderPosition().x, 5.0f, 1e-6f);
}

// A small busy scene: bodies falling on a step, bumping each other, through triggers.
std::vector<float> RunScene() {
  std::vector<float> out;
  World w;
  w.CreateScene("Det");
  // The log outlives the world, so entries left by an earlier run would change the count appended
  // at the end.
  ContactLog().clear();
  GameObject* ground = w.CreateGameObject("ground");
  ground->transform()->set_position({0, -1, 0});
  ground->transform()->set_rotation(Quat::Euler(0, 0, 10));
  ground->AddComponent<BoxCollider>()->size = {30, 1, 4};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 8; ++i) {
    GameObject* g = w.CreateGameObject("b" + std::to_string(i));
    g->transform()->set_position({i * 0.7f - 2.5f, 1.0f + (i % 3) * 0.8f, 0.1f * i});
    if (i % 2) g->AddComponent<SphereCollider>()->radius = 0.4f;
    else g->AddComponent<CapsuleCollider>()->radius = 0.3f;
    auto* rb = g->AddComponent<Rigidbody>();
    rb->drag = 0.1f * i;
    // Bodies 0 to 3 start to the right and 4 to 7 to the left (1.0 down to -1.1), which drives the
    // row together.
    rb->velocity = {1.0f - i * 0.3f, 0, 0};
    rb->AddTorque({0, 0, 0.2f * i}, ForceMode::Impulse);
    g->AddComponent<ContactRecorder>();
    bodies.push_back(rb);
  }
  for (int i = 0; i < 5; ++i) {
    GameObject* t = w.CreateGameObject("t" + std::to_string(i));
    t->transform()->set_position({i * 1.5f - 3.0f, 0, 0});
    auto* c = t->AddComponent<BoxCollider>();
    c->isTrigger = true;
    c->size = {0.3f, 3, 3};
  }
  // Two seconds, about 100 steps. A frame of 1/60 s is shorter than a step, so some frames run
  // none, and the carried-over time has to repeat exactly as well.
  for (int f = 0; f < 120; ++f) w.RunFrame(1.0f / 60.0f);
  for (Rigidbody* rb : bodies) {
    Vec3 p = rb->position();
    Quat q = rb->rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, rb->velocity.x, rb->velocity.y}) out.push_back(v);
  }
  // Must stay the last value, because the test reads it with back().
  out.push_back(static_cast<float>(ContactLog().size()));
  return out;
}

TEST(PhysicsDeterminism, IdenticalRunsGiveBitIdenticalResults) {
  std::vector<float> a = RunScene();
  std::vector<float> b = RunScene();
  ASSERT_EQ(a.size(), b.size());
  // Compares bits, so even 0.0 against -0.0 counts as a difference. The size check above has to
  // come first, since this reads a.size() floats from both buffers.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  EXPECT_GT(a.back(), 0.0f);  // the scene did touch triggers
}

}  // namespace
}  // namespace hw::test
