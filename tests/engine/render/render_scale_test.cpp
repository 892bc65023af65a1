#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/render_scale.h"

namespace hw {
namespace {

constexpr double kBudget = 1.0 / 60.0;

// Feeds `seconds` of frames of this cost; returns the scale changes they caused.
int Feed(RenderScaleGovernor& g, double cost, double seconds) {
  int changes = 0;
  const double frame = std::max(cost, kBudget);
  for (double t = 0; t < seconds; t += frame) changes += g.AddFrame(cost, kBudget) ? 1 : 0;
  return changes;
}

TEST(RenderScaleGovernor, LowersWhenFramesRunLongAndRaisesWhenThereIsRoom) {
  RenderScaleGovernor g;
  EXPECT_FLOAT_EQ(g.Scale(), 1.0f);
  Feed(g, kBudget * 0.9, 5.0);  // fits: nothing changes
  EXPECT_FLOAT_EQ(g.Scale(), 1.0f);
  Feed(g, kBudget * 1.5, 1.1);  // a second of long frames: one step down
  EXPECT_FLOAT_EQ(g.Scale(), 0.875f);
  Feed(g, kBudget * 1.5, 10.0);  // still long: down to the floor, and no further
  EXPECT_FLOAT_EQ(g.Scale(), RenderScaleGovernor::kMinScale);
  // Plenty of room: back up, a step at a time, more slowly to steps that failed.
  Feed(g, kBudget * 0.3, 4.5);
  EXPECT_FLOAT_EQ(g.Scale(), 0.5f) << "a failed step needs ten roomy windows";
  Feed(g, kBudget * 0.3, 120.0);
  EXPECT_FLOAT_EQ(g.Scale(), 1.0f);
}

TEST(RenderScaleGovernor, SettlesInsteadOfOscillating) {
  // A device where full resolution is too slow and the next step has room: each
  // step up overloads, each step down frees. The scale must settle.
  RenderScaleGovernor g;
  int changes = 0;
  double t = 0;
  while (t < 600.0) {
    const double cost = g.Scale() > 0.9f ? kBudget * 1.3 : kBudget * 0.5;
    changes += g.AddFrame(cost, kBudget) ? 1 : 0;
    t += cost > kBudget ? cost : kBudget;
  }
  EXPECT_FLOAT_EQ(g.Scale(), 0.875f);
  EXPECT_LE(changes, 3) << "down, up once more, down for good";
}

TEST(RenderScaleGovernor, NeedsAWholeSecondAndIgnoresNonsense) {
  RenderScaleGovernor g;
  EXPECT_EQ(Feed(g, kBudget * 3, 0.9), 0) << "under a second of frames is no window";
  for (double bad : {-1.0, 0.0}) EXPECT_FALSE(g.AddFrame(0.1, bad));
  EXPECT_FALSE(g.AddFrame(-0.5, kBudget));
  // A single slow frame in a second of good ones does not lower it.
  RenderScaleGovernor h;
  h.AddFrame(0.25, kBudget);
  Feed(h, kBudget * 0.8, 2.0);
  EXPECT_FLOAT_EQ(h.Scale(), 1.0f);
}

}  // namespace
}  // namespace hw
