/*
 * Pins down how finished runs are ranked, described and kept on disk. The first three tests call
 * the rules directly: which run is better, how a result survives in a replay's metadata, and which
 * numbered files are last runs and which of those go. The final test drives the same rules through
 * KeepInFolder and LoadBest on a temporary folder. Its steps build on each other, so the expected
 * file numbers and bests depend on every run kept before them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/replay/replay_rules.h"
#include "game/replay/run_recorder.h"
#include "tests/support/temp_content.h"

namespace hw::replays {
namespace {

RunResult Result(float progress, bool finished, int score, int coins) {
  return {progress, finished, score, coins, 0.0f};
}

TEST(ReplayRules, TheBestLevelRunGoesFurthestThenScoresThenCollects) {
  const struct {
    RunResult run, best;
    bool better;
  } cases[] = {
      {Result(40, false, 10, 5), Result(30, false, 99, 99), true},  // further beats a higher score
      {Result(30, false, 99, 99), Result(40, false, 10, 5), false},
      {Result(40, false, 10, 5), Result(40, false, 9, 9), false},     // a tie in progress keeps the old one
      {Result(100, true, 5, 0), Result(99.9f, false, 50, 50), true},  // finishing beats anything unfinished
      {Result(100, true, 12, 3), Result(100, true, 11, 40), true},    // among finished runs the score first
      {Result(100, true, 12, 3), Result(100, true, 12, 4), false},    // then the coins
      {Result(100, true, 12, 5), Result(100, true, 12, 4), true},
      {Result(100, true, 12, 4), Result(100, true, 12, 4), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BetterLevelRun(c.run, c.best), c.better) << c.run.progress << "/" << c.run.score << "/" << c.run.coins;
  RunResult far, near;
  far.distance = 812.5f;
  near.distance = 800.0f;
  EXPECT_TRUE(BetterEndlessRun(far, near));
  EXPECT_FALSE(BetterEndlessRun(near, far));
  // A run does not beat its equal, so a tie keeps the old best.
  EXPECT_FALSE(BetterEndlessRun(near, near));
}

TEST(ReplayRules, ResultsTravelInTheMetadata) {
  replay::Replay r;
  SetResult(r, {73.5f, false, 14, 22, 0.0f});
  SetResult(r, {100.0f, true, 15, 23, 310.25f});  // written again: replaced, not added
  const RunResult back = ResultOf(r);
  EXPECT_EQ(back.progress, 100.0f);
  EXPECT_TRUE(back.finished);
  EXPECT_EQ(back.score, 15);
  EXPECT_EQ(back.coins, 23);
  EXPECT_EQ(back.distance, 310.25f);
  // One entry for each field of RunResult; appending on the second write would have left ten.
  EXPECT_EQ(r.meta.size(), 5u);
  // Text that is not a number reads as 0 instead of failing.
  replay::Replay odd;
  odd.meta = {{"progress", "lots"}, {"score", "x"}};
  EXPECT_EQ(ResultOf(odd).progress, 0.0f);
  EXPECT_EQ(ResultOf(odd).score, 0);
}

TEST(ReplayRules, LastRunNamesAndWhichGo) {
  EXPECT_EQ(LastRunName(42), "run-000042.hwr");
  EXPECT_EQ(LastRunNumber("run-000042.hwr"), 42u);
  // Six digits is a minimum width: a longer number keeps all its digits.
  EXPECT_EQ(LastRunNumber("run-1234567.hwr"), 1234567u);
  // The whole name has to match, so bests, half-named files and names with extra text around the
  // pattern are not counted as last runs.
  for (const char* other : {"level-3-best.hwr", "run-.hwr", "run-12.hwr.new", "run-1x.hwr", "xrun-1.hwr"})
    EXPECT_FALSE(LastRunNumber(other)) << other;
  EXPECT_EQ(LastRunsToDelete({5, 1, 3}), std::vector<std::uint64_t>{});
  std::vector<std::uint64_t> twelve;
  // Filled from 12 down to 1: the two lowest numbers go whatever the input order, and they come
  // back ascending.
  for (std::uint64_t n = 12; n >= 1; --n) twelve.push_back(n);
  EXPECT_EQ(LastRunsToDelete(twelve), (std::vector<std::uint64_t>{1, 2}));
}

replay::Replay LevelRun(int level, RunResult result) {
  replay::Replay r;
  r.simulationVersion = kSimulationVersion;
  r.scene = "_Level_1-10";
  r.SetMeta("level", std::to_string(level));
  r.frameTimes = {0.016f};
  r.tracks = {{replay::Pose::From({1, 2, 0}, Quat::Identity())}};
  SetResult(r, result);
  return r;
}

TEST(ReplayRules, TheFolderKeepsTenLastRunsAndEachLevelsBest) {
  test::TempContent dir;
  const std::string folder = FolderBeside(dir.Path("prefs.sqlite"));
  // Even runs fly level 0 and odd ones level 1, each 10 further than the run before, so the bests
  // end at 100 (run 10) and 110 (run 11).
  for (int i = 0; i < 12; ++i) KeepInFolder(folder, LevelRun(i % 2, Result(10.0f * i, false, i, i)));
  KeepInFolder(folder, LevelRun(1, Result(5.0f, false, 0, 0)));  // worse than level 1's best
  int lastRuns = 0;
  // The folder holds the bests as well, so only names that parse as last runs are counted.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (LastRunNumber(e.path().filename().string())) ++lastRuns;
  EXPECT_EQ(lastRuns, kKeptLastRuns);
  // Thirteen runs were kept, numbered from 1; with ten left, 4 to 13 remain.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / LastRunName(3)));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / LastRunName(13)));
  replay::Replay best;
  ASSERT_TRUE(LoadBest(folder, "_Level_1-10", 1, best));
  EXPECT_EQ(ResultOf(best).progress, 110.0f);  // run 11 reached furthest on level 1
  ASSERT_TRUE(LoadBest(folder, "_Level_1-10", 0, best));
  EXPECT_EQ(ResultOf(best).progress, 100.0f);
  EXPECT_FALSE(LoadBest(folder, "_Level_1-10", 2, best));
  EXPECT_FALSE(LoadBest(folder, "TwoPlayer", 0, best));  // two-player keeps no best
  // A damaged best is skipped, and the next run takes its place.
  std::ofstream(std::filesystem::path(folder) / LevelBestName(0)) << "HWRP damaged";
  EXPECT_FALSE(LoadBest(folder, "_Level_1-10", 0, best));
  // Progress 1 would lose to the earlier 100, so it becomes the best only because the damaged file
  // counts as none.
  KeepInFolder(folder, LevelRun(0, Result(1.0f, false, 0, 0)));
  ASSERT_TRUE(LoadBest(folder, "_Level_1-10", 0, best));
  EXPECT_EQ(ResultOf(best).progress, 1.0f);
}

}  // namespace
}  // namespace hw::replays
