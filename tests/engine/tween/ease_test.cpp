/*
 * Checks the easing curves at hand-computed points, then runs through the enum by number for the
 * rules the curves share: exact end values, clamped progress and NaN read as the start. The last
 * test covers the fallback for an unset ease, the overshoot of the back curves and the names.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

namespace hw {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// Mid values worked out by hand from the classic formulas.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) * 0.5f},
    {Ease::InExpo, 0.5f, 1.0f / 32.0f},
    {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
    {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
    {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.5f, 0.5f},
    {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
    {Ease::OutBack, 0.5f, 1.0f + 0.25f * (2.70158f * -0.5f + 1.70158f)},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.5f * (1.0f - 0.765625f)},
    {Ease::OutElastic, 0.5f, 1.0f + std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.075f) * 2.0f * 3.14159265f / 0.3f)},
    {Ease::InOutElastic, 0.5f, 0.5f},
};

// The mirrored curves can be checked against each other: OutBounce gives 0.765625 at 0.5, so
// InBounce gives 1 - 0.765625 = 0.234375 there.
TEST(Ease, KnownMidValues) {
  for (const EaseCase& c : kCases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-4f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The sweep goes by enum number, so a curve numbered above InOutBounce is not visited.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseName(e);
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseName(e);
    // Outside 0..1 the progress is clamped, NaN counts as the start.
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << EaseName(e);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << EaseName(e);
    // NaN compares false with any number, so a clamp made of plain < and > tests would let it
    // through.
    EXPECT_EQ(EaseValue(e, NAN), 0.0f) << EaseName(e);
    // Close to the ends the curve is close to the end values (no jump at the last step).
    EXPECT_NEAR(EaseValue(e, 0.9999f), 1.0f, 0.02f) << EaseName(e);
  }
}

TEST(Ease, UnsetIsOutQuadAndBackOvershoots) {
  for (float t : {0.1f, 0.4f, 0.8f}) EXPECT_EQ(EaseValue(Ease::Unset, t), EaseValue(Ease::OutQuad, t));
  // In-back at 0.2 is 0.04 * (2.70158 * 0.2 - 1.70158), about -0.046; out-back at 0.8 mirrors it
  // at about 1.046.
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
  // A larger overshoot goes further.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f, 3.0f), EaseValue(Ease::OutBack, 0.8f));
  EXPECT_STREQ(EaseName(Ease::OutQuad), "OutQuad");
  // A number outside the enum still has to give a readable name.
  EXPECT_STREQ(EaseName(static_cast<Ease>(999)), "Unset");
}

}  // namespace
}  // namespace hw
