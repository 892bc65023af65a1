// The flight law against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/flight_law.h"

namespace hw {
namespace {

using namespace flight;

struct TargetCase {
  bool thrusting;
  float zAngle;
  float expected;
};

TEST(FlightLaw, TargetVerticalSpeedFollowsTheTilt) {
  // maxVerticalSpeed 5: climb 3 * cos(tilt), dive -3 whatever the tilt.
  const TargetCase cases[] = {
      {true, 0.0f, 3.0f},          {true, 45.0f, 2.1213203f}, {true, -45.0f, 2.1213203f},
      {true, 60.0f, 1.5f},         {true, 90.0f, 0.0f},       {false, 0.0f, -3.0f},
      {false, 45.0f, -3.0f},       {false, -30.0f, -3.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "thrusting=" << c.thrusting << " angle=" << c.zAngle);
    EXPECT_NEAR(TargetVerticalSpeed(c.thrusting, c.zAngle, 5.0f), c.expected, 1e-5f);
  }
  EXPECT_NEAR(TargetVerticalSpeed(true, 0.0f, 10.0f), 6.0f, 1e-5f);
}

struct StepCase {
  float current, target, accel, dt;
  bool thrusting;
  float expected;
};

TEST(FlightLaw, VerticalSpeedBlendsAndNeverRestsNearZero) {
  const StepCase cases[] = {
      {0.0f, 3.0f, 8.0f, 0.02f, true, 0.48f},     // 0 + 3 * 0.16
      {0.0f, -3.0f, 8.0f, 0.02f, false, -0.48f},
      {1.0f, 2.0f, 8.0f, 0.02f, true, 1.16f},
      {0.0f, 0.0f, 8.0f, 0.02f, true, 0.1f},      // released/held at rest snaps to -/+0.1
      {0.0f, 0.0f, 8.0f, 0.02f, false, -0.1f},
      {-0.05f, 0.0f, 8.0f, 0.02f, true, 0.1f},    // the sign comes from the input, not the value
      {0.05f, 0.0f, 8.0f, 0.02f, false, -0.1f},
      {0.099f, 0.099f, 8.0f, 0.02f, false, -0.1f},
      {0.1f, 0.1f, 8.0f, 0.02f, false, 0.1f},     // exactly 0.1 is kept
      {0.0f, 3.0f, 100.0f, 0.02f, true, 3.0f},    // the factor is clamped to 1: no overshoot
      {0.0f, 3.0f, -5.0f, 0.02f, true, 0.1f},     // and to 0: no change, then the 0.1 rule
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "current=" << c.current << " target=" << c.target);
    EXPECT_NEAR(StepVerticalSpeed(c.current, c.target, c.accel, c.dt, c.thrusting), c.expected, 1e-6f);
  }
}

TEST(FlightLaw, VelocityBlendsTowardsForwardSpeedAndKeepsZ) {
  Vec3 v = BlendVelocity({0, 0, 7}, 3.0f, 0.48f, 0.02f);  // factor 4 * 0.02 = 0.08
  EXPECT_NEAR(v.x, 0.24f, 1e-6f);
  EXPECT_NEAR(v.y, 0.0384f, 1e-6f);
  EXPECT_FLOAT_EQ(v.z, 7.0f);

  v = BlendVelocity({5, -2, 1}, 3.0f, 1.0f, 0.02f);
  EXPECT_NEAR(v.x, 4.84f, 1e-5f);
  EXPECT_NEAR(v.y, -1.76f, 1e-5f);
  EXPECT_FLOAT_EQ(v.z, 1.0f);

  v = BlendVelocity({0, 0, 0}, 3.0f, 2.0f, 0.5f);  // factor clamped to 1
  EXPECT_FLOAT_EQ(v.x, 3.0f);
  EXPECT_FLOAT_EQ(v.y, 2.0f);
}

TEST(FlightLaw, SignedZAngleIsBetweenMinus180And180) {
  EXPECT_NEAR(SignedZAngle(Quat::Euler(0, 0, 30)), 30.0f, 1e-3f);
  EXPECT_NEAR(SignedZAngle(Quat::Euler(0, 0, -30)), -30.0f, 1e-3f);
  EXPECT_NEAR(SignedZAngle(Quat::Euler(0, 0, 270)), -90.0f, 1e-3f);
  EXPECT_NEAR(SignedZAngle(Quat::Identity()), 0.0f, 1e-4f);
}

float AbsDot(Quat a, Quat b) { return std::fabs(Quat::Dot(a, b)); }

TEST(FlightLaw, TiltInterpolatesTowardsTheTargetAngle) {
  // From level, held, vertical speed 0: t = 2 * 1 * 0.02 = 0.04 of the way to 45 degrees.
  // nlerp of (0,0,0,1) and (0,0,0.382683,0.923880) at 0.04, normalized: z = 0.015352,
  // which is 2 * asin(0.015352) = 1.7593 degrees.
  Quat r = TiltAndRoll(Quat::Identity(), true, 45.0f, 2.0f, 0.0f, 5.0f, 0.02f);
  EXPECT_NEAR(r.EulerAngles().z, 1.7593f, 2e-3f);
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);  // no roll at zero vertical speed

  // Released: towards -45, read back in 0..360.
  Quat d = TiltAndRoll(Quat::Identity(), false, 45.0f, 2.0f, 0.0f, 5.0f, 0.02f);
  EXPECT_NEAR(d.EulerAngles().z, 360.0f - 1.7593f, 2e-3f);

  // Vertical speed slows the turn: at |v| = max the factor is 2 * 0.7 * 0.02 = 0.028.
  // nlerp at 0.028: z = 0.0107149 / 0.9979507 -> 1.23043 degrees.
  Quat slow = TiltAndRoll(Quat::Identity(), true, 45.0f, 2.0f, 0.0f, 5.0f, 0.014f);
  Quat slowed = TiltAndRoll(Quat::Identity(), true, 45.0f, 2.0f, 5.0f, 5.0f, 0.02f);
  // Same tilt part as dt 0.014 at zero speed, then the full 2 degree roll about X.
  EXPECT_GT(AbsDot(slowed, slow * Quat::Euler(2, 0, 0)), 1.0f - 1e-6f);
  EXPECT_NEAR(slow.EulerAngles().z, 1.23043f, 2e-3f);

  // A large step reaches the target and stops there (t clamped to 1).
  Quat full = TiltAndRoll(Quat::Identity(), true, 45.0f, 2.0f, 0.0f, 5.0f, 10.0f);
  EXPECT_GT(AbsDot(full, Quat::Euler(0, 0, 45)), 1.0f - 1e-6f);
}

TEST(FlightLaw, RollIsAtMostTwoDegreesInTheCraftsOwnFrame) {
  const Quat tilted = Quat::Euler(0, 0, 45);
  // At the target already, so only the roll acts: r = Rz(45), result Rz(45) * Rx(2 p).
  struct Case {
    float vertical;
    float rollDegrees;
  } cases[] = {{5.0f, 2.0f}, {2.5f, 1.0f}, {-5.0f, -2.0f}, {20.0f, 2.0f}, {-20.0f, -2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vertical);
    Quat got = TiltAndRoll(tilted, true, 45.0f, 2.0f, c.vertical, 5.0f, 0.02f);
    // Rx(a) takes +Z to (0, -sin a, cos a); Rz(45) then turns that about Z.
    float s = std::sin(c.rollDegrees * flight::kDeg2Rad), co = std::cos(c.rollDegrees * flight::kDeg2Rad);
    Vec3 expected{s * 0.70710678f, -s * 0.70710678f, co};
    Vec3 fwd = got * Vec3::Forward();
    EXPECT_NEAR(fwd.x, expected.x, 1e-5f);
    EXPECT_NEAR(fwd.y, expected.y, 1e-5f);
    EXPECT_NEAR(fwd.z, expected.z, 1e-5f);
  }
}

TEST(FlightLaw, InterpolationTakesTheShorterWay) {
  // The same orientation written with the opposite sign must not swing round.
  Quat q = Quat::Euler(0, 0, 40);
  Quat negated{-q.x, -q.y, -q.z, -q.w};
  Quat a = TiltAndRoll(q, true, 45.0f, 2.0f, 0.0f, 5.0f, 0.02f);
  Quat b = TiltAndRoll(negated, true, 45.0f, 2.0f, 0.0f, 5.0f, 0.02f);
  EXPECT_GT(AbsDot(a, b), 1.0f - 1e-6f);
  EXPECT_NEAR(a.EulerAngles().z, 40.0f + 0.04f * 5.0f, 0.02f);
}

}  // namespace
}  // namespace hw
