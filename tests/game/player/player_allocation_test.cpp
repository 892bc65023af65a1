// Whole flights allocate nothing on the heap once the first ring is passed: ring
// passes, coins, the combo, checkpoints, sounds, the finish and the skin fade
// included. Counted, not timed (operator new is replaced in this binary), with
// nobody reading the log and, as in the shipped game, with its information lines
// read. bench_level_run --where (--info) prints the call sites of any allocation
// these find.
#include "bench/support/alloc_counter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/register_types.h"
#include "game/replay/ghost.h"
#include "tests/support/level_run.h"

namespace hw::test {
namespace {

struct Flight {
  const char* name;
  LevelRunOptions options;
  bool logRead = false;  // a reader of every line, information ones included
};
void PrintTo(const Flight& f, std::ostream* os) { *os << f.name; }

class PlayerAllocationTest : public ::testing::TestWithParam<Flight> {
 protected:
  PlayerAllocationTest() {
    Paths::SetContentDir(HW_TEST_CONTENT_DIR);
    Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
    RegisterAllTypes();
    Prefs::Use(nullptr);
    SceneManager::LoadBuildList();
    Log::SetStderrEnabled(false);
  }
  ~PlayerAllocationTest() override { Log::SetStderrEnabled(true); }
};

TEST_P(PlayerAllocationTest, NothingAfterTheFirstRing) {
  int lines = 0;
  const int sink = GetParam().logRead ? Log::AddSink([&lines](LogLevel, std::string_view) { ++lines; }) : -1;
  long allocations = 0, worst = 0;
  int worstFrame = -1, frame = 0;
  const LevelRunResult run = FlyLevel(GetParam().options, [&](World& world, bool counting, float dt) {
    const long before = bench::AllocationCount();
    world.RunFrame(dt);
    const long n = bench::AllocationCount() - before;
    if (counting) {
      allocations += n;
      if (n > worst) worst = n, worstFrame = frame;
    }
    ++frame;
  });
  if (sink >= 0) Log::RemoveSink(sink);
  if (GetParam().logRead) EXPECT_GT(lines, 100) << "rings and coins log their lines";
  ASSERT_TRUE(run.finished) << "the flight reaches the finish (score " << run.score << ")";
  EXPECT_GT(run.framesAfterFirstRing, 600);
  EXPECT_EQ(allocations, 0) << "most in one frame: " << worst << " at frame " << worstFrame;
}

// Recording the run and flying the ghost of the best one cost nothing on the heap
// either: the recording's room is made when the run starts, the ghost's path when
// its scene loads.
TEST_F(PlayerAllocationTest, NothingAfterTheFirstRingWhileRecordingBesideAGhost) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("hoopwing-alloc-replays-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  LevelRunOptions o{"_Level_1-10", 0, true, folder.string()};
  ASSERT_TRUE(FlyLevel(o, [](World& world, bool, float dt) { world.RunFrame(dt); }).finished);
  ASSERT_TRUE(fs::exists(folder / "level-0-best.hwr"));
  long allocations = 0;
  bool ghost = false;
  const LevelRunResult run = FlyLevel(o, [&](World& world, bool counting, float dt) {
    const long before = bench::AllocationCount();
    world.RunFrame(dt);
    if (counting) allocations += bench::AllocationCount() - before;
    ghost = ghost || world.FindObjectOfType<Ghost>();
  });
  fs::remove_all(folder);
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(ghost);
  EXPECT_EQ(allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(Flights, PlayerAllocationTest,
                         ::testing::Values(Flight{"FlightTestCourse", {"FlightTest", -1, false}},
                                           Flight{"LevelOneAutopilot", {"_Level_1-10", 0, true}},
                                           Flight{"LevelTwentyAutopilot", {"_Level_1-10", 19, true}},
                                           Flight{"LevelOneAutopilotLogRead", {"_Level_1-10", 0, true}, true},
                                           Flight{"LevelTwentyAutopilotLogRead", {"_Level_1-10", 19, true}, true}),
                         [](const ::testing::TestParamInfo<Flight>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hw::test
