// The race's end and winner texts, the endless speed steps, pools, checkpoint
// pieces and distance texts, checked against worked values.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "game/endless/difficulty_manager.h"
#include "game/modes/mode_rules.h"

namespace hw::test {
namespace {

using modes::RaceState;

// One race situation and the message it should give. Each RaceState is filled in the order
// finished, dead, score, so {false, true, 9} is a craft that crashed with 9 points. The alive
// count is passed in separately, and a finished craft still counts in it. A message of nullopt
// means the race goes on.
struct RaceCase {
  const char* what;
  RaceState p1, p2;
  int alive;
  std::optional<std::string> message;
};

class RaceEndTest : public testing::TestWithParam<RaceCase> {};

TEST_P(RaceEndTest, MessageThatEndsTheRace) {
  const RaceCase& c = GetParam();
  EXPECT_EQ(modes::RaceEndMessage(c.p1, c.p2, c.alive), c.message) << c.what;
}

// Finishing outranks score: a dead player's 9 loses to a finisher's 0. Scores decide only when
// both have finished, and a single finisher must wait while the other craft still flies.
INSTANTIATE_TEST_SUITE_P(
    Races, RaceEndTest,
    testing::Values(
        RaceCase{"both finished level: a draw with the score", {true, false, 0}, {true, false, 0}, 2, "Berabere!\n0"},
        RaceCase{"both finished, player 1 higher", {true, false, 7}, {true, false, 3}, 2, "Player 1"},
        RaceCase{"both finished, player 2 higher", {true, false, 3}, {true, false, 7}, 2, "Player 2"},
        RaceCase{"player 1 dead, player 2 finished", {false, true, 9}, {true, false, 0}, 1, "Player 2"},
        RaceCase{"player 1 finished, player 2 dead", {true, false, 0}, {false, true, 9}, 1, "Player 1"},
        RaceCase{"player 1 finished, player 2 still flying", {true, false, 0}, {false, false, 0}, 2, std::nullopt},
        RaceCase{"one dead, the other flying", {false, true, 0}, {false, false, 0}, 1, std::nullopt},
        RaceCase{"nobody alive", {false, true, 0}, {false, true, 0}, 0, "Game Over!"}));

// The two badges are set separately, so one can't be derived by negating the other: a draw sets
// both and AllFailed sets neither.
TEST(RaceBadges, TheWinnerWinsTheOtherLosesADrawWinsForBoth) {
  struct Case {
    modes::RaceResult result;
    bool p1Win, p2Win;
  } cases[] = {{modes::RaceResult::Player1, true, false},
               {modes::RaceResult::Player2, false, true},
               {modes::RaceResult::Draw, true, true},
               {modes::RaceResult::AllFailed, false, false}};
  for (const Case& c : cases) {
    const modes::RaceBadges b = modes::BadgesFor(c.result);
    EXPECT_EQ(b.p1Win, c.p1Win) << static_cast<int>(c.result);
    EXPECT_EQ(b.p2Win, c.p2Win) << static_cast<int>(c.result);
  }
}

// The race message acts as a key here: "Player 1" picks the first score (12), "Player 2" the
// second (4), and "Game Over!" drops the scores. In the draw case the message and both scores hold
// 7, so the check doesn't tell which of them supplies the number.
TEST(WinnerText, IsMadeOfTheWordsOfThePlayersLanguage) {
  modes::RaceWords tr;
  tr.draw = "BERABERE";
  tr.winner = "KAZANAN";
  tr.player1 = "OYUNCU 1";
  tr.player2 = "OYUNCU 2";
  tr.allFailed = "TÜM OYUNCULAR KAYBETTİ";
  EXPECT_EQ(modes::WinnerText("Player 1", 12, 4, tr), "KAZANAN: OYUNCU 1\n12");
  EXPECT_EQ(modes::WinnerText("Player 2", 12, 4, tr), "KAZANAN: OYUNCU 2\n4");
  EXPECT_EQ(modes::WinnerText("Berabere!\n7", 7, 7, tr), "BERABERE\n7");
  EXPECT_EQ(modes::WinnerText("Game Over!", 1, 2, tr), "TÜM OYUNCULAR KAYBETTİ");
  // A message of the scene's own is shown as it is.
  EXPECT_EQ(modes::WinnerText("Time!", 1, 2, tr), "Time!");
}

TEST(SpeedSteps, TwelveStepsEveryHundredUnitsUpToJustUnderTheCeiling) {
  modes::SpeedState s;
  // The default values are under test too: the checks below rely on a start of 3.8, steps of 0.1,
  // an interval of 100 and a ceiling of 5.0.
  const modes::SpeedSettings settings;
  // The craft's x rises a little each frame, as in flight.
  int steps = 0;
  float stepAt[16] = {};
  for (float x = 0; x < 5000.0f; x += 0.073f) {
    if (modes::StepSpeed(s, settings, x)) {
      // Keeps a runaway step count from writing past the end of stepAt.
      ASSERT_LT(steps, 16);
      stepAt[steps++] = x;
    }
  }
  // Twelve steps are done by about x 1201, so the rest of the flight to 5000 shows that the
  // ceiling holds.
  ASSERT_EQ(steps, 12);
  for (int i = 0; i < steps; ++i) {
    const float last = i == 0 ? 0.0f : stepAt[i - 1];
    // Each interval is measured from where the last step really happened, not from multiples of
    // 100, so small overshoots add up.
    EXPECT_GE(stepAt[i], last + 100.0f) << i;
    EXPECT_LT(stepAt[i], last + 100.0f + 0.073f) << i;  // the first frame past the interval
  }
  // Single-precision sums: 3.8 + 0.1 twelve times.
  float expect = 3.8f;
  // Added one at a time because the next check is exact, and 3.8f + 1.2f could round differently.
  for (int i = 0; i < 12; ++i) expect += 0.1f;
  EXPECT_EQ(s.currentSpeed, expect);
  EXPECT_FLOAT_EQ(s.currentSpeed, 4.999999f);
  EXPECT_GT(expect + 0.1f, 5.0f);  // the thirteenth step would exceed the ceiling
}

TEST(SpeedSteps, ARefusedStepChangesNothingAndAStepNeedsAWholeInterval) {
  modes::SpeedState s{4.95f, 300.0f};
  const modes::SpeedSettings settings;
  EXPECT_FALSE(modes::StepSpeed(s, settings, 399.99f));
  EXPECT_FALSE(modes::StepSpeed(s, settings, 400.0f));  // 5.05 would pass the ceiling
  EXPECT_EQ(s.currentSpeed, 4.95f);
  EXPECT_EQ(s.lastSpeedIncreaseDistance, 300.0f);
  // After a revival drops the distance, no step comes until the interval is flown again.
  modes::SpeedState back{4.0f, 250.0f};
  // 120 - 250 is negative, so no step is due; the mark stays at 250, and 350 is exactly one
  // interval past it.
  EXPECT_FALSE(modes::StepSpeed(back, settings, 120.0f));
  EXPECT_TRUE(modes::StepSpeed(back, settings, 350.0f));
  EXPECT_FLOAT_EQ(back.currentSpeed, 4.1f);
}

TEST(Pools, SwitchExactlyAtTheirDistancesWithTheBoundaryInTheHarderPool) {
  struct Case {
    float d;
    modes::Pool pool;
  } cases[] = {{0, modes::Pool::Tutorial},       {99.99f, modes::Pool::Tutorial}, {100, modes::Pool::Easy},
               {199.9f, modes::Pool::Easy},      {200, modes::Pool::Medium},      {300, modes::Pool::Hard},
               {499.99f, modes::Pool::Hard},     {500, modes::Pool::Expert},      {10000, modes::Pool::Expert},
               {-5, modes::Pool::Tutorial}};
  for (const Case& c : cases) EXPECT_EQ(modes::PoolForDistance(c.d), c.pool) << c.d;
}

TEST(CheckpointPieces, EveryFifthCountedPiece) {
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(modes::IsCheckpointPiece(n, 5), n % 5 == 0) << n;
  // Intervals of zero or less give no checkpoints. A bare remainder test would divide by zero for
  // 0 and accept -5, since 5 % -5 is 0.
  EXPECT_FALSE(modes::IsCheckpointPiece(5, 0));
  EXPECT_FALSE(modes::IsCheckpointPiece(5, -5));
}

TEST(DistanceTexts, NoDecimalsOrTheShortestForm) {
  EXPECT_EQ(modes::MetresF0(812.6f), "813 m");
  EXPECT_EQ(modes::MetresF0(640.0f), "640 m");
  EXPECT_EQ(modes::MetresF0(0.5f), "1 m");  // halves away from zero
  EXPECT_EQ(modes::MetresF0(0.0f), "0 m");
  // The nearest float to 812.6 is about 812.59998, so the text must be the shortest one that
  // identifies the float, not its full expansion.
  EXPECT_EQ(modes::MetresShortest(812.6f), "812.6 m");
  EXPECT_EQ(modes::MetresShortest(0.0f), "0 m");
}

// PhaseAt returns an index into the table, or -1 when no phase has been reached. A threshold
// counts as reached at its exact distance, so 299.9 gives 1 and 300 gives 2.
TEST(DifficultyPhases, TheLastReachedPhaseInTableOrder) {
  std::vector<DifficultyPhase> phases = {{"Warm-up", 0}, {"Easy", 100}, {"Hard", 300}};
  EXPECT_EQ(DifficultyManager::PhaseAt(phases, -1), -1);
  EXPECT_EQ(DifficultyManager::PhaseAt(phases, 0), 0);
  EXPECT_EQ(DifficultyManager::PhaseAt(phases, 299.9f), 1);
  EXPECT_EQ(DifficultyManager::PhaseAt(phases, 300), 2);
  // Out of order in the table: the last reached entry wins, as the table is read.
  std::vector<DifficultyPhase> shuffled = {{"Hard", 300}, {"Warm-up", 0}};
  // At 400 both entries are reached, and index 1 wins although its threshold of 0 is the lower
  // one. Tables therefore need ascending distances for the hardest reached phase to be chosen.
  EXPECT_EQ(DifficultyManager::PhaseAt(shuffled, 400), 1);
}

}  // namespace
}  // namespace hw::test
