// The endless scene: one frame of flight at distance 0 and at distance 10,000
// (the track, the distance and speed, the difficulty table, camera, canvas, music
// and ring effects; logic and physics, nothing drawn), with heap allocations per
// frame counted apart for the frames that add a piece and the frame after each; and
// the cost of adding one piece (made from its template, the oldest removed).
//
// The craft is carried along the track at its flight speed with its collider off,
// so it neither crashes nor collects: the figures are the scene's own cost at a
// distance, not that of contacts.
//
//   bench_modes [--benchmark_filter=...]
#include "bench/support/game_content.h"
#include "bench/support/alloc_counter.h"
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/endless/endless_level_generator.h"
#include "game/endless/endless_manager.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"

namespace {

using namespace hw;

constexpr float kDt = 1.0f / 60.0f;

struct EndlessRun {
  std::unique_ptr<World> world;
  PlayerController* craft = nullptr;
  EndlessLevelGenerator* track = nullptr;
  EndlessManager* endless = nullptr;
  float x = 0;

  void Load() {
    bench::UseGameContent();
    Random::SetRunSeed(5u);
    Input::State().ReleaseAll();
    world = std::make_unique<World>();
    SceneManager::LoadSceneNow("Endless");
    world->RunFrame(kDt);
    craft = world->FindByPath("Player")->GetComponent<PlayerController>();
    track = world->FindByPath("Track")->GetComponent<EndlessLevelGenerator>();
    endless = EndlessManager::Instance();
    // Started as a press starts it, then carried.
    craft->gameStarted = true;
    craft->canStart = false;
    Time::setTimeScale(1.0f);
    if (Rigidbody* body = craft->rb.Get()) body->isKinematic = true;
    if (Collider* c = craft->GetComponent<Collider>()) c->set_enabled(false);
  }
  // One frame: the craft moves on at its speed, the world runs.
  void Frame() {
    x += craft->moveSpeed * kDt;
    craft->transform()->set_position({x, 4.5f, 0});
    world->RunFrame(kDt);
  }
  // Carries the craft to a distance in long strides, the track growing behind it.
  void CarryTo(float distance) {
    while (x < distance) {
      x = std::min(distance, x + 10.0f);
      craft->transform()->set_position({x, 4.5f, 0});
      world->RunFrame(kDt);
    }
    for (int i = 0; i < 120; ++i) Frame();  // every lazily made buffer exists before timing
  }
};

void BM_EndlessFrame(benchmark::State& state) {
  EndlessRun run;
  run.Load();
  run.CarryTo(static_cast<float>(state.range(0)));
  long long quietAllocs = 0, quietFrames = 0, spawnFrames = 0, afterAllocs = 0, afterFrames = 0;
  bool afterSpawn = false;
  for (auto _ : state) {
    const float slot = run.track->nextSpawnX;
    const long long before = hw::bench::AllocationCount();
    run.Frame();
    const long long made = hw::bench::AllocationCount() - before;
    if (run.track->nextSpawnX != slot) {
      ++spawnFrames;
      afterSpawn = true;
    } else if (afterSpawn) {
      // The frame after a spawn: the destroyed piece goes, the new colliders settle in.
      afterAllocs += made;
      ++afterFrames;
      afterSpawn = false;
    } else {
      quietAllocs += made;
      ++quietFrames;
    }
  }
  state.counters["allocs_per_frame_between_spawns"] =
      benchmark::Counter(quietFrames ? static_cast<double>(quietAllocs) / static_cast<double>(quietFrames) : 0.0);
  state.counters["allocs_frame_after_spawn"] =
      benchmark::Counter(afterFrames ? static_cast<double>(afterAllocs) / static_cast<double>(afterFrames) : 0.0);
  state.counters["spawn_frames"] = benchmark::Counter(static_cast<double>(spawnFrames));
  state.counters["pieces"] = benchmark::Counter(static_cast<double>(run.track->activePieces.size()));
  state.counters["distance"] = benchmark::Counter(run.endless->distanceTraveled);
  state.counters["speed"] = benchmark::Counter(run.endless->currentSpeed);
}
// 3000 frames (about 200 units) from the distance, so the figure stays near it.
BENCHMARK(BM_EndlessFrame)->Arg(0)->Arg(10000)->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EndlessSpawnPiece(benchmark::State& state) {
  EndlessRun run;
  run.Load();
  run.CarryTo(1000);  // expert pieces, the largest
  long long allocs = 0, pieces = 0;
  for (auto _ : state) {
    const long long before = hw::bench::AllocationCount();
    run.track->SpawnNextPiece();
    allocs += hw::bench::AllocationCount() - before;
    ++pieces;
    state.PauseTiming();
    // Keep the track as long as in flight: the craft moves up to the new piece.
    run.x = run.track->nextSpawnX - 60.0f;
    run.craft->transform()->set_position({run.x, 4.5f, 0});
    run.track->RemoveOldPieces(run.x);
    run.world->RunFrame(kDt);
    state.ResumeTiming();
  }
  state.counters["allocs_per_piece"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(pieces));
  state.counters["pieces_live"] = benchmark::Counter(static_cast<double>(run.track->activePieces.size()));
}
BENCHMARK(BM_EndlessSpawnPiece);

}  // namespace

BENCHMARK_MAIN();
