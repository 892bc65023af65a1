// The static fairness checks on small hand-made layouts: each fault is found,
// and a fair layout passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/levels/fairness.h"

namespace hw::levels {
namespace {

// 44 s at the cruise speed of move speed 5, floor at 0 and ceiling at 9, rings on a gentle line.
LevelLayout FairLayout() {
  LevelLayout l;
  l.name = "Fair";
  l.startX = 0;
  l.startY = 4;
  l.floorY = 0;
  l.ceilingY = 9;
  l.finishX = 44.0f * 4.4444447f;
  for (float x = 10; x < l.finishX - 5; x += 7) l.rings.push_back({x, 4.0f + 1.5f * std::sin(x * 0.05f), 0.9f});
  l.obstacles.push_back({-10, l.finishX + 30, -1, 0});
  l.obstacles.push_back({-10, l.finishX + 30, 9, 10});
  l.obstacles.push_back({13, 14, 0, 2});  // a tower between the first two rings
  l.checkpoints = {66.7f, 133.3f};
  return l;
}

FairnessRules Rules() {
  FairnessRules r;
  r.tuning.moveSpeed = 5.0f;
  return r;
}

TEST(Fairness, AFairLayoutPasses) {
  auto faults = CheckAll(FairLayout(), Rules());
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(Fairness, MinimumOpeningIsTheTiltedCraftPlusTheMargin) {
  // A 1 x 0.4 box at 45 degrees stands 0.99 tall; the margin adds 1.
  EXPECT_NEAR(MinimumOpening(Rules()), 1.98995f, 1e-4f);
}

TEST(Fairness, ReachFollowsTheClimbAndDiveRates) {
  FairnessRules r = Rules();
  ReachBand near = ReachAfter(4.44f, r);  // about one second
  ReachBand far = ReachAfter(8.89f, r);
  EXPECT_GT(near.up, 1.5f);
  EXPECT_LT(near.up, 2.7f);  // the climb is at most 3 x cos(tilt) units a second, after a ramp
  EXPECT_LT(near.down, -1.5f);
  EXPECT_GT(near.down, -2.7f);
  EXPECT_GT(far.up, near.up + 1.5f);
  EXPECT_LT(far.down, near.down - 2.2f);
}

struct FaultCase {
  const char* what;
  std::function<void(LevelLayout&)> spoil;
  std::vector<std::string> (*check)(const LevelLayout&, const FairnessRules&);
  const char* expected;  // part of the fault line
};

TEST(Fairness, EachFaultIsFound) {
  const FaultCase cases[] = {
      {"a ring far above the one before", [](LevelLayout& l) { l.rings[3].y = l.rings[2].y + 4.5f; },
       CheckRingsReachable, "cannot be flown"},
      {"a ring far below, right after the start", [](LevelLayout& l) { l.rings[0] = {3.0f, 0.9f, 0.9f}; },
       CheckRingsReachable, "cannot be flown"},
      {"rings out of order", [](LevelLayout& l) { std::swap(l.rings[4], l.rings[5]); }, CheckRingsReachable,
       "not ahead"},
      {"a gap narrower than the craft", [](LevelLayout& l) { l.obstacles.push_back({30, 31, 3.5f, 9}); l.obstacles.push_back({30, 31, 0, 2.0f}); },
       CheckOpenings, "narrower"},
      {"a floating block too close to the floor", [](LevelLayout& l) { l.obstacles.push_back({40, 41, 1.2f, 2}); },
       CheckOpenings, "narrower"},
      {"the course closed by a wall", [](LevelLayout& l) { l.obstacles.push_back({50, 51, 0, 9}); }, CheckOpenings,
       "closed"},
      {"a solid across a ring", [](LevelLayout& l) { l.obstacles.push_back({l.rings[6].x - 0.2f, l.rings[6].x + 0.2f, l.rings[6].y + 0.5f, 9}); },
       CheckRingsClear, "blocked"},
      {"no ceiling over a stretch", [](LevelLayout& l) {
         l.obstacles[1] = {-10, 80, 9, 10};
         l.obstacles.push_back({100, l.finishX + 30, 9, 10});
       },
       CheckBounded, "no floor or no ceiling"},
      {"too short", [](LevelLayout& l) { l.finishX = 35 * 4.4444447f; }, CheckLength, "outside"},
      {"too long", [](LevelLayout& l) { l.finishX = 95 * 4.4444447f; }, CheckLength, "outside"},
      {"a long stretch without a checkpoint", [](LevelLayout& l) { l.checkpoints = {66.7f}; }, CheckCheckpoints,
       "without a checkpoint"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    LevelLayout l = FairLayout();
    ASSERT_TRUE(c.check(l, Rules()).empty());
    c.spoil(l);
    auto faults = c.check(l, Rules());
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find(c.expected), std::string::npos) << faults.front();
  }
}

TEST(Fairness, AnOpeningJustWideEnoughPasses) {
  LevelLayout l = FairLayout();
  float open = MinimumOpening(Rules()) + 0.01f;
  l.obstacles.push_back({30, 31, 0, 3.0f});
  l.obstacles.push_back({30, 31, 3.0f + open, 9});
  EXPECT_TRUE(CheckOpenings(l, Rules()).empty());
}

TEST(Fairness, AMovingSolidCountsEverywhereItPasses) {
  // A jaw 1 x 6 moving down 2 (with a tenth more either way for overshooting eases).
  Box2 swept = SweptBox({10, 11, 6, 12}, 0, -2);
  EXPECT_FLOAT_EQ(swept.y0, 3.8f);
  EXPECT_FLOAT_EQ(swept.y1, 12.2f);
  EXPECT_FLOAT_EQ(swept.x0, 10.0f);
  EXPECT_FLOAT_EQ(swept.x1, 11.0f);
  Box2 right = SweptBox({0, 1, 0, 1}, 3, 0);
  EXPECT_FLOAT_EQ(right.x0, -0.3f);
  EXPECT_FLOAT_EQ(right.x1, 4.3f);
  // Two jaws closing to a 3-unit gap leave 2.6 at the overshoot: wide enough;
  // closing to 1.6 they would not be.
  LevelLayout l = FairLayout();
  l.obstacles.push_back(SweptBox({30, 31, 8, 14}, 0, -2));  // inner faces 8 and 1, closing to 6 and 3
  l.obstacles.push_back(SweptBox({30, 31, -5, 1}, 0, 2));
  EXPECT_TRUE(CheckOpenings(l, Rules()).empty());
  l.obstacles.push_back(SweptBox({40, 41, 7.3f, 13.3f}, 0, -2));  // closing to 5.3 and 3.7
  l.obstacles.push_back(SweptBox({40, 41, -4.3f, 1.7f}, 0, 2));
  EXPECT_FALSE(CheckOpenings(l, Rules()).empty());
}

}  // namespace
}  // namespace hw::levels
