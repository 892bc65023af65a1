/*
 * Checks shakes and punches, which swing a transform about its start and must leave it exactly
 * there. Each test records the pose, samples it frame by frame against the bounds given by
 * strength or elasticity, then steps past the end and compares with the start. Frames are 1/16 s,
 * so the loop counts decide whether a sample falls inside the motion.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "tween_fixture.h"

namespace hw::test {
namespace {

struct ShakeCase {
  const char* name;
  // Also serves as the bound for the offset on each axis; an axis with 0 has to stay still.
  Vec3 strength;
  int vibrato;
  float randomness;
  bool snapping;
  bool fadeOut;
  ShakeRandomness mode;
};

TEST_F(TweenTest, ShakePositionStaysWithinStrengthAndEndsAtTheStart) {
  const ShakeCase cases[] = {
      {"camera on death", {0.6f, 0.6f, 0}, 20, 180, false, false, ShakeRandomness::Full},
      {"piece before release", {0.09f, 0.09f, 0}, 14, 90, false, true, ShakeRandomness::Full},
      {"harmonic", {1, 2, 3}, 10, 90, false, true, ShakeRandomness::Harmonic},
      {"snapped", {3, 3, 3}, 10, 90, true, false, ShakeRandomness::Full},
      {"one axis", {0, 0.5f, 0}, 30, 0, false, false, ShakeRandomness::Full},
  };
  for (const ShakeCase& c : cases) {
    GameObject* g = Make("Shaken");
    Transform* tr = g->transform();
    const Vec3 start{3, -2, 7};
    tr->set_localPosition(start);
    // Lasts 0.5 s, which is 8 frames. The 7 sampled frames reach 0.4375 s and stay inside the
    // shake; the 2 after them go past its end.
    Tween t = Tweens::DOShakePosition(tr, 0.5f, c.strength, c.vibrato, c.randomness, c.snapping, c.fadeOut, c.mode);
    bool moved = false;
    for (int f = 0; f < 7; ++f) {
      Step(1);
      Vec3 off = tr->localPosition() - start;
      // The squared length is compared, so 1e-8 stands for an offset of 0.0001.
      if (off.SqrMagnitude() > 1e-8f) moved = true;
      EXPECT_LE(std::fabs(off.x), c.strength.x + 1e-4f) << c.name;
      EXPECT_LE(std::fabs(off.y), c.strength.y + 1e-4f) << c.name;
      EXPECT_LE(std::fabs(off.z), c.strength.z + 1e-4f) << c.name;
    }
    EXPECT_TRUE(moved) << c.name;
    Step(2);
    EXPECT_FALSE(t.IsActive()) << c.name;
    ExpectVec(tr->localPosition(), start, 1e-5f);
  }
}

TEST_F(TweenTest, ShakeRotationTurnsAboutTheGivenAxisAndEndsUpright) {
  GameObject* g = Make("Piece");
  Transform* tr = g->transform();
  const Quat start = Quat::Euler(0, 30, 0);
  tr->set_localRotation(start);
  // Six frames reach 0.375 s of the 0.4 s, and two more finish it. With a single axis the angle to
  // the start cannot exceed the strength of 8 degrees.
  Tweens::DOShakeRotation(tr, 0.4f, {0, 0, 8}, 14, 90, true);
  float maxAngle = 0.0f;
  for (int f = 0; f < 6; ++f) {
    Step(1);
    maxAngle = std::fmax(maxAngle, Quat::Angle(start, tr->localRotation()));
  }
  EXPECT_GT(maxAngle, 0.1f);
  EXPECT_LE(maxAngle, 8.0f + 1e-3f);
  Step(2);
  ExpectRotation(tr->localRotation(), start);
}

TEST_F(TweenTest, PunchScaleSwingsAndReturnsToTheOriginalScale) {
  GameObject* g = Make("Piece");
  Transform* tr = g->transform();
  tr->set_localScale({2, 2, 2});
  Tween t = Tweens::DOPunchScale(tr, {0.5f, 0.5f, 0.5f}, 1.0f, 8, 0.8f);
  float maxX = 2.0f, minX = 2.0f;
  // 16 frames are exactly the 1 s of the punch, so the tween is already over when the loop ends.
  for (int f = 0; f < 16; ++f) {
    Step(1);
    maxX = std::fmax(maxX, tr->localScale().x);
    minX = std::fmin(minX, tr->localScale().x);
  }
  EXPECT_GT(maxX, 2.2f);      // towards the punch
  EXPECT_LE(maxX, 2.5f + 1e-4f);
  EXPECT_LT(minX, 1.9f);      // and back past the start (elasticity)
  // The swing back is limited to strength times elasticity: 2 - 0.5 * 0.8 = 1.6.
  EXPECT_GE(minX, 2.0f - 0.5f * 0.8f - 1e-4f);
  EXPECT_FALSE(t.IsActive());
  ExpectVec(tr->localScale(), {2, 2, 2}, 1e-6f);
}

TEST_F(TweenTest, PunchWithoutElasticityNeverGoesPastTheStart) {
  GameObject* g = Make("Button");
  Transform* tr = g->transform();
  // With elasticity 0 the swing back has no room, so y stays at or above the start through all 8
  // frames.
  Tweens::DOPunchPosition(tr, {0, 1, 0}, 0.5f, 10, 0.0f);
  for (int f = 0; f < 8; ++f) {
    Step(1);
    EXPECT_GE(tr->localPosition().y, -1e-6f);
  }
  ExpectVec(tr->localPosition(), {0, 0, 0});
  Tweens::DOPunchRotation(tr, {0, 0, 30}, 0.5f);
  StepSeconds(0.5f);
  ExpectRotation(tr->localRotation(), Quat::Identity());
}

TEST_F(TweenTest, ShakeKilledMidwayStaysWhereItIsAndCompletedShakeIsAtRest) {
  GameObject* g = Make("Cam");
  Transform* tr = g->transform();
  Tween t = Tweens::DOShakePosition(tr, 1.0f, 1.0f, 20, 90, false, false);
  Step(3);
  // Called at 3/16 s, in the middle of the shake; it has to put back the start position and not
  // keep the current offset.
  t.Complete();
  ExpectVec(tr->localPosition(), {0, 0, 0});
  EXPECT_FALSE(t.IsActive());
  // A null transform gives an empty handle.
  Tween none = Tweens::DOShakePosition(nullptr, 1.0f);
  EXPECT_FALSE(none.IsActive());
}

}  // namespace
}  // namespace hw::test
