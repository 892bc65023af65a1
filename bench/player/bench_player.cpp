// A frame of the FlightTest level with the craft flying under a hold/release
// pattern (physics, flight law, guard, contacts), and heap allocations per frame
// (counted by replacing the global operator new in this binary).
//
//   bench_player [--benchmark_filter=...]
#include "bench/support/alloc_counter.h"
#include "bench/support/game_content.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"


namespace {

using namespace hw;

constexpr float kDt = 1.0f / 60.0f;

// Flies the level from its start; the world is rebuilt (untimed) whenever the craft
// has run out of course, so every timed frame is a flying frame.
void BM_FlightTestFrame(benchmark::State& state) {
  bench::UseGameContent();
  std::unique_ptr<World> world;
  PlayerController* pc = nullptr;
  int frame = 0;
  bool pressNext = false, releaseNext = false;
  auto fresh = [&] {
    world.reset();
    Input::State().ReleaseAll();  // a key still held from the last run would not go down again
    world = std::make_unique<World>();
    SceneManager::LoadSceneNow("FlightTest");
    world->RunFrame(kDt);
    pc = world->FindByPath("Player")->GetComponent<PlayerController>();
    // Key edges are cleared as a frame begins, so presses go in through the input stage.
    world->AddHook(FrameStage::Input, [&] {
      if (pressNext) Input::State().KeyDown(KeyCode::Space);
      if (releaseNext) Input::State().KeyUp(KeyCode::Space);
      pressNext = releaseNext = false;
    });
    pressNext = true;
    world->RunFrame(kDt);
    releaseNext = true;
    for (int i = 0; i < 600 && !pc->gameStarted; ++i) world->RunFrame(kDt);
    frame = 0;
  };
  fresh();
  if (!pc->gameStarted) {
    state.SkipWithError("the craft did not start");
    return;
  }
  long long allocations = 0, frames = 0;
  for (auto _ : state) {
    // Hold for 36 frames, release for 36: the course's gentle wave.
    if (frame % 72 == 0) pressNext = true;
    if (frame % 72 == 36) releaseNext = true;
    long long before = hw::bench::AllocationCount();
    world->RunFrame(kDt);
    allocations += hw::bench::AllocationCount() - before;
    ++frames;
    ++frame;
    if (pc->isDead || pc->hasFinished || frame > 800) {
      state.PauseTiming();
      fresh();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  world.reset();
}
BENCHMARK(BM_FlightTestFrame);

}  // namespace

BENCHMARK_MAIN();
