// The flight law driving a real body through the physics step.
#include <gtest/gtest.h>

#include <cmath>

#include "craft_fixture.h"
#include "game/player/flight_law.h"

namespace hw::test {
namespace {

using PlayerFlightTest = CraftTest;

TEST_F(PlayerFlightTest, HoldingClimbsAndTiltsUpReleasingDivesAndTiltsDown) {
  PlayerController* pc = MakeCraft(1, {0, 5, 0});
  Step(1);
  StartFlying(pc);
  PressKey(KeyCode::Space);
  float y0 = pc->transform()->position().y;
  Step(60);
  EXPECT_GT(pc->transform()->position().y, y0 + 0.5f);
  float zUp = flight::SignedZAngle(pc->transform()->rotation());
  EXPECT_GT(zUp, 5.0f);
  EXPECT_LE(zUp, 45.0f + 1e-3f);
  // Lift falls with the tilt: the smoothed speed stays below 3 * cos(tilt) + a step's worth.
  EXPECT_LT(pc->currentVerticalVelocity, 3.0f * std::cos(zUp * flight::kDeg2Rad) + 0.2f);
  ReleaseKey(KeyCode::Space);
  float y1 = pc->transform()->position().y;
  Step(90);
  EXPECT_LT(pc->transform()->position().y, y1);
  EXPECT_LT(flight::SignedZAngle(pc->transform()->rotation()), -5.0f);
  EXPECT_NEAR(pc->currentVerticalVelocity, -3.0f, 0.05f);
  // Along +X at about the forward speed (drag takes a little), never off the XY plane.
  EXPECT_GT(pc->rb->velocity.x, 2.5f);
  EXPECT_LE(pc->rb->velocity.x, 3.0f + 1e-4f);
  EXPECT_EQ(pc->transform()->position().z, 0.0f);
  // Each step adds up to 2 degrees of roll about the craft's own X axis on top of the
  // rotation it starts from, while the tilt interpolation pulls part of it back; in a dive
  // the bank is negative. Rz(tilt) * Rx(roll) lifts the up axis out of the XY plane by sin(roll).
  float roll = std::asin((pc->transform()->rotation() * Vec3::Up()).z) * flight::kRad2Deg;
  EXPECT_LT(roll, -2.0f);
  EXPECT_GT(roll, -65.0f);
}

TEST_F(PlayerFlightTest, WaitingCraftHangsInPlaceAndAKinematicBodyIsLeftAlone) {
  PlayerController* pc = MakeCraft(1, {1, 2, 0});
  Step(120);
  EXPECT_EQ(pc->transform()->position(), (Vec3{1, 2, 0}));
  StartFlying(pc);
  pc->rb->isKinematic = true;
  pc->rb->velocity = {0, 0, 0};
  PressKey(KeyCode::Space);
  Step(10);
  EXPECT_EQ(pc->rb->velocity, Vec3::Zero());
  EXPECT_FLOAT_EQ(pc->currentVerticalVelocity, 0.0f);
}

TEST_F(PlayerFlightTest, FirstStepFromRestMatchesTheLaw) {
  PlayerController* pc = MakeCraft(1);
  Step(1);
  pc->gameStarted = true;
  pc->canStart = false;
  Time::setTimeScale(1.0f);
  PressKey(KeyCode::Space);
  for (int i = 0; i < 3 && pc->currentVerticalVelocity == 0.0f; ++i) Step(1);
  // The first physics step, level craft held: target 3, 0 + 3 * 0.16 = 0.48.
  EXPECT_NEAR(pc->currentVerticalVelocity, 0.48f, 1e-5f);
}

}  // namespace
}  // namespace hw::test
