// Every checked-in level, built from its template and flown headless at a large
// frame time: the autopilot finishes it through at least 90 % of the rings,
// holding from the start or never pressing after it both crash before 30 %,
// and the built level passes the static checks.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "game/levels/fairness.h"
#include "game/player/flight_model.h"
#include "tools/levelgen/level_trial.h"

namespace hw::levelgen {
namespace {

class LevelFairness : public testing::TestWithParam<int> {
 protected:
  LevelFairness() {
    Paths::SetContentDir(HW_TEST_CONTENT_DIR);
    Log::SetStderrEnabled(false);
    rules.tuning.moveSpeed = frame.moveSpeed;
  }
  ~LevelFairness() override { Log::SetStderrEnabled(true); }
  std::string Name() const { return TemplateName(GetParam()); }
  CourseFrame frame;
  levels::FairnessRules rules;
};

// Frames of 0.1 s: five physics steps each, the autopilot decides once per frame.
constexpr float kFrame = 0.1f;

TEST_P(LevelFairness, TheAutopilotFinishesThroughNineInTenRings) {
  TrialResult r = FlyLevel(Name(), Pilot::Autopilot, kFrame, frame);
  ASSERT_GT(r.rings, 0);
  float share = static_cast<float>(r.ringsPassed) / static_cast<float>(r.rings);
  std::printf("| %s | %.1f s | %d rings | %d coins | %d obstacles | autopilot %.1f %% of the rings |\n",
              Name().c_str(), levels::LengthSeconds(r.layout, rules), r.rings, r.coins, r.obstacles - 2,
              100.0f * share);
  EXPECT_TRUE(r.finished) << "crashed: " << r.dead << ", progress " << r.progress;
  EXPECT_GE(share, 0.9f);
}

TEST_P(LevelFairness, HoldingFromTheStartCrashesEarly) {
  TrialResult r = FlyLevel(Name(), Pilot::HoldFromStart, kFrame, frame);
  EXPECT_TRUE(r.dead);
  EXPECT_LT(r.progress, 0.3f);
}

TEST_P(LevelFairness, NeverPressingAfterTheStartCrashesEarly) {
  TrialResult r = FlyLevel(Name(), Pilot::TapOnce, kFrame, frame);
  EXPECT_TRUE(r.dead);
  EXPECT_LT(r.progress, 0.3f);
  EXPECT_GT(r.flownSeconds, 0.0f);  // it did start
}

TEST_P(LevelFairness, TheBuiltLevelPassesTheStaticChecks) {
  // The survey reads the level as the physics world sees it after loading.
  TrialResult r = FlyLevel(Name(), Pilot::TapOnce, 1.0f / 3.0f, frame);
  auto faults = levels::CheckAll(r.layout, rules);
  EXPECT_TRUE(faults.empty()) << faults.front();
  float seconds = levels::LengthSeconds(r.layout, rules);
  EXPECT_GE(seconds, 40.0f);
  EXPECT_LE(seconds, 90.0f);
  EXPECT_EQ(r.layout.floorY, frame.floorY);
  EXPECT_EQ(r.layout.ceilingY, frame.ceilingY);
}

// The assist settings keep the first level fair: the autopilot finishes it at half
// speed, and in the toggle mode, where its presses are taps (each let go the next
// frame) that switch the climb on and off.
TEST(AssistFairness, TheFirstLevelAtHalfSpeedAndByToggle) {
  Paths::SetContentDir(HW_TEST_CONTENT_DIR);
  Log::SetStderrEnabled(false);
  CourseFrame frame;
  assist::Settings slow, toggle;
  slow.gameSpeedPercent = 50;
  toggle.inputMode[0] = assist::InputMode::Toggle;
  TrialResult normal = FlyLevel(TemplateName(0), Pilot::Autopilot, kFrame, frame);
  TrialResult s = FlyLevel(TemplateName(0), Pilot::Autopilot, kFrame, frame, slow);
  TrialResult t = FlyLevel(TemplateName(0), Pilot::Autopilot, kFrame, frame, toggle);
  EXPECT_TRUE(s.finished) << "crashed: " << s.dead << ", progress " << s.progress;
  EXPECT_TRUE(t.finished) << "crashed: " << t.dead << ", progress " << t.progress;
  EXPECT_NEAR(s.realSeconds, 2.0f * normal.realSeconds, 1.0f) << "twice as long in real time";
  EXPECT_NEAR(s.flownSeconds, normal.flownSeconds, 1.0f) << "the same in game time";
  EXPECT_GT(t.presses, 4);
  EXPECT_LE(t.heldFrames, t.presses + 1) << "taps, never a hold";
  EXPECT_GT(normal.heldFrames, normal.presses + 10) << "as shipped it holds";
  Log::SetStderrEnabled(true);
}

// The first obstacle of a built level, the floor and the ceiling aside.
const levels::Box2* FirstObstacle(const levels::LevelLayout& l) {
  const levels::Box2* first = nullptr;
  for (const levels::Box2& b : l.obstacles) {
    if (b.y1 <= l.floorY || b.y0 >= l.ceilingY) continue;
    if (!first || b.x0 < first->x0) first = &b;
  }
  return first;
}

// The first flight: level 1's first obstacle reaches the craft no earlier than 4 s
// into the flight, and two rings come before it.
TEST(FirstFlight, LevelOnesFirstObstacleComesAfterFourSecondsAndTwoRings) {
  Paths::SetContentDir(HW_TEST_CONTENT_DIR);
  Log::SetStderrEnabled(false);
  CourseFrame frame;
  levels::FairnessRules rules;
  rules.tuning.moveSpeed = frame.moveSpeed;
  TrialResult r = FlyLevel(TemplateName(0), Pilot::TapOnce, 0.02f, frame);
  Log::SetStderrEnabled(true);
  const levels::Box2* first = FirstObstacle(r.layout);
  ASSERT_NE(first, nullptr);
  // Where the craft's nose is after 4 s: its forward speed does not depend on the input.
  flight::CraftState s;
  s.position = {r.layout.startX, r.layout.startY, 0};
  for (int i = 0; i < 200; ++i) s = flight::Step(s, false, rules.tuning);
  EXPECT_GE(first->x0, s.position.x + 0.5f * rules.craftSizeX);
  int before = 0;
  for (const levels::RingSpot& ring : r.layout.rings) before += ring.x < first->x0;
  EXPECT_GE(before, 2);
}

// Those two rings are passed by one hold, whether the press that starts the craft is
// held on or a tap starts it and the hold comes a little later, held a little shorter
// or longer; the flight then ends on the floor, short of the first obstacle. A tap
// alone passes neither: the first ring asks for the climb.
TEST(FirstFlight, OneHoldPassesLevelOnesFirstTwoRings) {
  Paths::SetContentDir(HW_TEST_CONTENT_DIR);
  Log::SetStderrEnabled(false);
  CourseFrame frame;
  struct Case {
    float from, seconds;
  };
  const Case cases[] = {{0, 0.8f}, {0, 1.0f}, {0, 1.2f}, {0.3f, 0.8f}, {0.3f, 1.2f}, {0.6f, 0.8f}, {0.6f, 1.2f}};
  for (const Case& c : cases) {
    TrialResult r = FlyLevel(TemplateName(0), Pilot::HoldOnce, 0.02f, frame, {}, {c.from, c.from + c.seconds});
    SCOPED_TRACE(testing::Message() << "held from " << c.from << " s for " << c.seconds << " s");
    EXPECT_EQ(r.ringsPassed, 2);
    EXPECT_TRUE(r.dead);
    const levels::Box2* first = FirstObstacle(r.layout);
    ASSERT_NE(first, nullptr);
    EXPECT_LT(r.layout.startX + r.progress * (r.layout.finishX - r.layout.startX), first->x0);
  }
  TrialResult tap = FlyLevel(TemplateName(0), Pilot::TapOnce, 0.02f, frame);
  EXPECT_EQ(tap.ringsPassed, 0);
  Log::SetStderrEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(All, LevelFairness, testing::Range(0, 20),
                         [](const testing::TestParamInfo<int>& i) { return TemplateName(i.param); });

}  // namespace
}  // namespace hw::levelgen
