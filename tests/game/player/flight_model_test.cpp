// The flight model against the real craft, and its derived figures.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/flight_law.h"
#include "game/player/flight_model.h"
#include "tests/game/player/craft_fixture.h"

namespace hw::test {
namespace {

// Gives the step comparison a world with a real craft; the plain TEST cases below need only the
// model.
class FlightModelTest : public CraftTest {};

TEST_F(FlightModelTest, PredictsTheCraftStepByStep) {
  PlayerController* pc = MakeCraft(1, {0, 4, 0});
  pc->moveSpeed = 5.0f;
  StartFlying(pc);
  // Copied once, after the start delay, and never synchronised again, so any difference between
  // model and craft adds up over all 99 steps.
  flight::CraftState s;
  s.position = pc->transform()->position();
  s.velocity = pc->rb->velocity;
  s.verticalSpeed = pc->currentVerticalVelocity;
  s.rotation = pc->transform()->rotation();
  flight::Tuning t;
  t.moveSpeed = 5.0f;
  // Holds and releases of uneven lengths, one physics step per frame.
  const int pattern[] = {7, 13, 3, 25, 1, 1, 40, 9};
  bool held = false;
  for (int run : pattern) {
    // Flips before each run, so the pattern starts with a hold of 7 steps, then a release of 13,
    // and so on.
    held = !held;
    if (held) PressKey(KeyCode::Space); else ReleaseKey(KeyCode::Space);
    for (int i = 0; i < run; ++i) {
      Step(1, 0.02f);
      s = flight::Step(s, held, t);
      Vec3 p = pc->transform()->position();
      // ASSERT stops at the first step that diverges, before later steps bury the cause.
      ASSERT_NEAR(p.x, s.position.x, 1e-4f);
      ASSERT_NEAR(p.y, s.position.y, 1e-4f);
      ASSERT_NEAR(pc->currentVerticalVelocity, s.verticalSpeed, 1e-5f);
      ASSERT_NEAR(flight::SignedZAngle(pc->transform()->rotation()), flight::SignedZAngle(s.rotation), 1e-3f);
    }
  }
}

TEST(FlightModel, CruiseSpeedIsWhereTheCraftSettles) {
  flight::Tuning t;
  t.moveSpeed = 5.0f;
  flight::CraftState s;
  // 40 seconds at 0.02 s a step. At 4.444 the pull 0.08 * (5 - 4.444) equals the drag 0.01 *
  // 4.444.
  for (int i = 0; i < 2000; ++i) s = flight::Step(s, i % 2 == 0, t);
  // 5 x 0.08 / (0.08 + 0.01): the drag keeps the craft below its move speed.
  EXPECT_NEAR(flight::CruiseSpeed(t), 4.4444447f, 1e-5f);
  EXPECT_NEAR(s.velocity.x, flight::CruiseSpeed(t), 1e-4f);
  t.drag = 0.0f;
  EXPECT_FLOAT_EQ(flight::CruiseSpeed(t), 5.0f);
}

TEST(FlightModel, TiltedHalfExtents) {
  // Half sizes are 0.5 and 0.2. A quarter turn either way swaps them; at 45 degrees both become
  // (0.5 + 0.2) * 0.7071 = 0.495.
  struct Case {
    float angle, hx, hy;
  } cases[] = {{0, 0.5f, 0.2f}, {90, 0.2f, 0.5f}, {-90, 0.2f, 0.5f}, {45, 0.4949747f, 0.4949747f}};
  for (const Case& c : cases) {
    Vec2 h = flight::TiltedHalfExtents(1.0f, 0.4f, c.angle);
    EXPECT_NEAR(h.x, c.hx, 1e-5f) << c.angle;
    EXPECT_NEAR(h.y, c.hy, 1e-5f) << c.angle;
  }
}

}  // namespace
}  // namespace hw::test
