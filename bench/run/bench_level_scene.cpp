// One frame of the level scene in steady flight with its whole canvas: the craft
// follows the first level's course (rings, streak, combo, checkpoints), the game
// manager samples progress and writes the bar and its figure, the level manager,
// revival panel and result screens wait, the music and ring effects run. Game
// logic and physics only (headless, nothing drawn), and heap allocations per frame
// (counted by replacing the global operator new in this binary).
//
//   bench_run [--benchmark_filter=...]
#include "bench/support/alloc_counter.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"
#include "game/run/game_manager.h"

namespace {

using namespace hw;

constexpr float kDt = 1.0f / 60.0f;

// The first level's course: holds and releases in frames from the craft's start.
const std::vector<std::pair<int, int>> kCourse = {
    {40, 26}, {40, 26}, {40, 30}, {30, 40}, {26, 40}, {26, 40}, {36, 36}, {40, 28}, {40, 28}, {30, 40},
    {26, 44}, {36, 36}, {36, 36}, {36, 36}, {36, 36}, {36, 36}, {36, 36}, {36, 36}, {36, 36}, {36, 36}};

void BM_LevelSceneFrame(benchmark::State& state) {
  Log::SetStderrLevel(LogLevel::Warning);
  Prefs::Use(nullptr);
  Paths::SetContentDir(HW_BENCH_CONTENT_DIR);
  Paths::SetGeneratedContentDir(HW_BENCH_GENERATED_CONTENT_DIR);
  RegisterAllTypes();
  SceneManager::LoadBuildList();
  std::unique_ptr<World> world;
  PlayerController* pc = nullptr;
  GameManager* gm = nullptr;
  std::vector<int> edges;  // frames (from the start of the flight) where Space goes down or up
  int frame = 0;
  size_t nextEdge = 0;
  bool pressNext = false, releaseNext = false;
  auto fresh = [&] {
    world.reset();
    Input::State().ReleaseAll();
    world = std::make_unique<World>();
    SceneManager::LoadSceneNow("_Level_1-10");
    world->RunFrame(kDt);
    pc = world->FindByPath("Player")->GetComponent<PlayerController>();
    gm = world->FindByPath("GameManager")->GetComponent<GameManager>();
    world->AddHook(FrameStage::Input, [&] {
      if (pressNext) Input::State().KeyDown(KeyCode::Space);
      if (releaseNext) Input::State().KeyUp(KeyCode::Space);
      pressNext = releaseNext = false;
    });
    pressNext = true;
    world->RunFrame(kDt);
    releaseNext = true;
    for (int i = 0; i < 600 && !pc->gameStarted; ++i) world->RunFrame(kDt);
    // The course was laid out from 5 frames after the start.
    frame = 0;
    nextEdge = 0;
    // A few frames so that every lazily made buffer exists before timing.
    for (int i = 0; i < 5; ++i, ++frame) world->RunFrame(kDt);
  };
  int f = 5;
  for (auto [hold, release] : kCourse) {
    edges.push_back(f);
    edges.push_back(f + hold);
    f += hold + release;
  }
  fresh();
  if (!pc->gameStarted) {
    state.SkipWithError("the craft did not start");
    return;
  }
  long long allocations = 0, frames = 0, allocatingFrames = 0;
  for (auto _ : state) {
    if (nextEdge < edges.size() && frame == edges[nextEdge]) {
      (nextEdge % 2 == 0 ? pressNext : releaseNext) = true;
      ++nextEdge;
    }
    long long before = hw::bench::AllocationCount();
    world->RunFrame(kDt);
    const long long made = hw::bench::AllocationCount() - before;
    allocations += made;
    allocatingFrames += made > 0;
    ++frames;
    ++frame;
    // Steady flight only: the run is started again before the finish or a crash.
    if (pc->isDead || pc->hasFinished || gm->isGameOver || frame > 820) {
      state.PauseTiming();
      fresh();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  // Ring passes, checkpoints and the combo allocate (their log lines, voices and
  // tweens); the frames between them should not.
  state.counters["allocating_frames"] =
      benchmark::Counter(static_cast<double>(allocatingFrames) / static_cast<double>(frames));
  world.reset();
}
BENCHMARK(BM_LevelSceneFrame);

}  // namespace

BENCHMARK_MAIN();
