// The endless scene: one frame of flight at distance 0 and at distance 10,000
// (the track, the distance and speed, the difficulty table, camera, canvas, music
// and ring effects; logic and physics, nothing drawn), with heap allocations per
// frame counted apart for the frames that add a piece and the frame after each; and
// the cost of adding one piece (made from its template, the oldest removed).
//
// The craft is carried along the track at its flight speed with its collider off,
// so it neither crashes nor collects: the figures are the scene's own cost at a
// distance, not that of contacts. It passes each checkpoint as a flying craft
// does (the revival point moves on), so the track keeps the pieces it keeps in
// play; pieces are kept copies used again (endless_level_generator.h), and the
// copies built up front are not counted (they are built when the track starts).
//
//   bench_modes [--benchmark_filter=...]
#include "bench/support/game_content.h"
#include "bench/support/alloc_counter.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
#include "game/core/pref_keys.h"
#include "game/endless/checkpoint_manager.h"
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
  float checkpointPassed = -1.0f;
  // A checkpoint piece's gate is passed as the craft flies through it: the revival
  // point follows (outside the counted frame: storing it is the craft's own cost).
  void PassCheckpoints() {
    const CheckpointManager* checkpoints = track->checkpointManager.Get();
    if (!checkpoints) return;
    const float at = checkpoints->lastCheckpointPosition.x + track->pieceLength * 0.5f;
    if (at <= checkpointPassed || x < at) return;
    checkpointPassed = at;
    Prefs::SetFloat(keys::kCheckpointX, at);
    Prefs::SetFloat(keys::kCheckpointY, 4.5f);
    craft->hasCheckpoint = true;
  }
  // One frame: the craft moves on at its speed, the world runs.
  void Frame() {
    x += craft->moveSpeed * kDt;
    craft->transform()->set_position({x, 4.5f, 0});
    world->RunFrame(kDt);
  }
  int KeptCopies() const { return track->KeptCopies(); }
  // Carries the craft to a distance in long strides, the track growing behind it.
  void CarryTo(float distance) {
    while (x < distance) {
      x = std::min(distance, x + 10.0f);
      craft->transform()->set_position({x, 4.5f, 0});
      world->RunFrame(kDt);
      PassCheckpoints();
    }
    for (int i = 0; i < 120; ++i) {
      Frame();
      PassCheckpoints();
    }  // every lazily made buffer exists before timing
  }
};

void BM_EndlessFrame(benchmark::State& state) {
  EndlessRun run;
  run.Load();
  run.CarryTo(static_cast<float>(state.range(0)));
  long long quietAllocs = 0, quietFrames = 0, spawnFrames = 0, afterAllocs = 0, afterFrames = 0;
  bool afterSpawn = false;
  long long spawnAllocs = 0, worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.PassCheckpoints();
    state.ResumeTiming();
    const float slot = run.track->nextSpawnX;
    const long long before = hw::bench::AllocationCount();
    run.Frame();
    const long long made = hw::bench::AllocationCount() - before;
    worst = std::max(worst, made);
    if (run.track->nextSpawnX != slot) {
      ++spawnFrames;
      spawnAllocs += made;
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
  state.counters["allocs_per_spawn_frame"] =
      benchmark::Counter(spawnFrames ? static_cast<double>(spawnAllocs) / static_cast<double>(spawnFrames) : 0.0);
  state.counters["allocs_worst_frame"] = benchmark::Counter(static_cast<double>(worst));
  state.counters["pieces"] = benchmark::Counter(static_cast<double>(run.track->activePieces.size()));
  state.counters["distance"] = benchmark::Counter(run.endless->distanceTraveled);
  state.counters["speed"] = benchmark::Counter(run.endless->currentSpeed);
}
// 3000 frames (about 200 units) from the distance, so the figure stays near it.
BENCHMARK(BM_EndlessFrame)->Arg(0)->Arg(10000)->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

// Laying one piece (a kept copy put back as built and shown; a new copy only when
// every copy of its template is laid) and, apart, taking away the piece the craft
// has left behind: both happen in the frame that lays a piece.
void BM_EndlessSpawnPiece(benchmark::State& state) {
  EndlessRun run;
  run.Load();
  run.CarryTo(1000);  // expert pieces, the largest
  long long allocs = 0, pieces = 0, built = 0, reusedAllocs = 0;
  double removeSeconds = 0;
  for (auto _ : state) {
    const int before = run.KeptCopies();
    const long long allocsBefore = hw::bench::AllocationCount();
    run.track->SpawnNextPiece();
    const long long made = hw::bench::AllocationCount() - allocsBefore;
    allocs += made;
    if (run.KeptCopies() != before) built += run.KeptCopies() - before;
    else reusedAllocs += made;
    ++pieces;
    state.PauseTiming();
    // Keep the track as long as in flight: the craft moves up to the new piece.
    run.x = run.track->nextSpawnX - 60.0f;
    run.craft->transform()->set_position({run.x, 4.5f, 0});
    run.PassCheckpoints();
    const auto t0 = std::chrono::steady_clock::now();
    run.track->RemoveOldPieces(run.x);
    removeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.world->RunFrame(kDt);
    state.ResumeTiming();
  }
  state.counters["allocs_per_piece"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(pieces));
  state.counters["allocs_reusing_a_copy"] = benchmark::Counter(static_cast<double>(reusedAllocs));
  state.counters["copies_built"] = benchmark::Counter(static_cast<double>(built));
  state.counters["remove_us"] = benchmark::Counter(removeSeconds * 1e6 / static_cast<double>(pieces));
  state.counters["pieces_live"] = benchmark::Counter(static_cast<double>(run.track->activePieces.size()));
}
BENCHMARK(BM_EndlessSpawnPiece)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
