// The arithmetic of a run checked against worked values.
#include "game/run/run_rules.h"
#include "game/run/first_flight_hint.h"

#include <gtest/gtest.h>

#include <vector>

namespace hw::run {
namespace {

// The result is an optional, empty unless the finish lies ahead of the spawn, so it is
// dereferenced only where the finish is ahead.
TEST(RunRules, ProgressIsTheShareOfTheWayAlongXClamped) {
  EXPECT_FLOAT_EQ(*ProgressPercent(0, 70, 21), 30.0f);
  // The spawn need not be at 0: 35 is 25 units into the 50 between 10 and 60, which gives 50.
  EXPECT_FLOAT_EQ(*ProgressPercent(10, 60, 35), 50.0f);
  // Behind the spawn the raw share would be about -7, and past the finish about 129; both are held
  // to the range 0 to 100.
  EXPECT_FLOAT_EQ(*ProgressPercent(0, 70, -5), 0.0f);
  EXPECT_FLOAT_EQ(*ProgressPercent(0, 70, 90), 100.0f);
  // A finish that is not ahead of the spawn measures nothing.
  EXPECT_FALSE(ProgressPercent(5, 5, 10).has_value());
  EXPECT_FALSE(ProgressPercent(5, -20, 10).has_value());
}

TEST(RunRules, OnlyAFinishedCraftReachesAHundred) {
  EXPECT_FLOAT_EQ(CapBeforeFinish(100.0f, false), 99.9f);
  EXPECT_FLOAT_EQ(CapBeforeFinish(100.0f, true), 100.0f);
  // A plain minimum with 99.9 would fail here: 99.95 passes through unchanged, while an unfinished
  // 100 drops to 99.9.
  EXPECT_FLOAT_EQ(CapBeforeFinish(99.95f, false), 99.95f);
  EXPECT_FLOAT_EQ(CapBeforeFinish(42.0f, false), 42.0f);
}

TEST(RunRules, FiguresOfTheScreens) {
  EXPECT_EQ(PercentF1(30.0f), "30.0%");
  EXPECT_EQ(PercentF1(99.9f), "99.9%");
  EXPECT_EQ(PercentF1(0.0f), "0.0%");
  struct Case { float in; const char* out; };
  // Halves go to the even neighbour; the sign stands before the number.
  for (const Case& c : std::vector<Case>{{37.5f, "%38"}, {36.5f, "%36"}, {30.0f, "%30"}, {0.4f, "%0"},
                                         {99.9f, "%100"}, {150.0f, "%100"}, {-4.0f, "%0"}, {12.51f, "%13"}})
    EXPECT_EQ(PercentBeforeRounded(c.in), c.out) << c.in;
}

TEST(RunRules, RevivalChances) {
  EXPECT_EQ(RevivalChancesText(kUnlimitedRevivals, 0), "∞");
  // Without a limit the count already used has no effect; with one it is subtracted, so 3 less 2
  // leaves 1.
  EXPECT_EQ(RevivalChancesText(kUnlimitedRevivals, 7), "∞");
  EXPECT_EQ(RevivalChancesText(3, 0), "3");
  EXPECT_EQ(RevivalChancesText(3, 2), "1");
}

// The two tables switch at different levels: going from 8 to 9 moves the background from 1 to 2
// while the colour set stays the same.
TEST(RunRules, BackgroundAndColourRangesDiffer) {
  struct Case { int level; int background; const char* set; };
  const std::vector<LevelColorSet> sets = LevelColorSet::Defaults();
  for (const Case& c : std::vector<Case>{{0, 0, "Yeşil Set"}, {3, 0, "Yeşil Set"}, {4, 1, "Yeşil Set"},
                                         {8, 1, "Mavi Set"}, {9, 2, "Mavi Set"}, {12, 2, "Turuncu Set"},
                                         {14, 3, "Turuncu Set"}, {18, 3, "Kırmızı Set"}, {19, 4, "Kırmızı Set"}}) {
    EXPECT_EQ(BackgroundIndexForLevel(c.level), c.background) << c.level;
    const LevelColorSet* s = ColorSetForLevel(sets, c.level);
    // This has to stop the test on null, since the next check reads through the pointer.
    ASSERT_NE(s, nullptr) << c.level;
    EXPECT_EQ(s->setName, c.set) << c.level;
  }
  // Outside the levels the background falls back to index 0, but the colour lookup gives null,
  // which a caller must check for.
  EXPECT_EQ(BackgroundIndexForLevel(20), 0);
  EXPECT_EQ(BackgroundIndexForLevel(-1), 0);
  EXPECT_EQ(ColorSetForLevel(sets, 20), nullptr);
  EXPECT_EQ(ColorSetForLevel(sets, 12)->obstacleColor, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(ColorSetForLevel(sets, 19)->backgroundColor, (Color{1, 0, 0, 1}));
}

TEST(RunRules, FirstMatchingColourSetWins) {
  // Level 6 lies in both ranges, 0 to 9 and 5 to 9, so the order of the list decides.
  std::vector<LevelColorSet> sets = {{"A", 0, 9, {1, 0, 0, 1}, {1, 0, 0, 1}}, {"B", 5, 9, {0, 1, 0, 1}, {0, 1, 0, 1}}};
  EXPECT_EQ(ColorSetForLevel(sets, 6)->setName, "A");
}

TEST(RunRules, StoredLevelIndexIsKeptInsideTheLevels) {
  EXPECT_EQ(ClampLevelIndex(57, 3), 2);
  EXPECT_EQ(ClampLevelIndex(-3, 3), 0);
  EXPECT_EQ(ClampLevelIndex(1, 3), 1);
  EXPECT_EQ(ClampLevelIndex(19, 20), 19);
  EXPECT_EQ(ClampLevelIndex(20, 20), 19);
  // With no levels the result is still 0, which is not a valid index into an empty list.
  EXPECT_EQ(ClampLevelIndex(5, 0), 0);
}

}  // namespace
}  // namespace hw::run

namespace hw {
namespace {

// Holding counts only in flight: in the last case the press and release come before flying, so the
// later ring completes nothing.
TEST(FirstFlightLesson, LearnedOnceHeldLetGoAndARingPassedWhileFlying) {
  using L = FirstFlightHint::Lesson;
  struct Frame {
    bool flying, holding, ring;
  };
  struct Case {
    const char* what;
    std::vector<Frame> frames;
    bool learned;
  };
  const Case cases[] = {
      {"hold, let go, ring", {{true, true, false}, {true, false, false}, {true, false, true}}, true},
      {"ring first, then hold and let go", {{true, false, true}, {true, true, true}, {true, false, true}}, true},
      {"held but never let go", {{true, true, false}, {true, true, true}}, false},
      {"let go without holding", {{true, false, false}, {true, false, true}}, false},
      {"pressed while waiting does not count",
       {{false, true, false}, {false, false, false}, {true, false, true}},
       false},
  };
  for (const Case& c : cases) {
    L lesson;
    // Step returns the updated lesson, so each result is passed into the next frame to carry
    // earlier progress forward.
    for (const Frame& f : c.frames) lesson = FirstFlightHint::Step(lesson, f.flying, f.holding, f.ring);
    EXPECT_EQ(lesson.Learned(), c.learned) << c.what;
  }
}

}  // namespace
}  // namespace hw
