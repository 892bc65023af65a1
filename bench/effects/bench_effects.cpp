// Twenty rings breaking in the same frame in the level scene, with the craft flying:
// the cost of a frame while all their pieces shake, fall and shrink (8 pieces a ring,
// 160 bodies), and the heap allocations the falling pieces add to a frame (counted by
// replacing the global operator new in this binary). The level allocates a little on
// its own (a coin, a ring sound); the same frames of the same run without the rings
// give those counts, and only what goes beyond them is reported. A frame of the
// level without the rings is the time baseline.
//
//   bench_effects [--benchmark_filter=...]
#include "bench/support/game_content.h"
#include "bench/support/alloc_counter.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "game/effects/crack_parts_rings.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"

namespace {

using namespace hw;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRings = 20;

struct Level {
  std::unique_ptr<World> world;
  PlayerController* craft = nullptr;
  std::vector<CrackPartsRings*> rings;
  bool pressNext = false;
};

// The level scene with its craft started and flying level.
void Fresh(Level& l) {
  l.rings.clear();
  l.world.reset();
  Input::State().ReleaseAll();
  l.world = std::make_unique<World>();
  SceneManager::LoadSceneNow("_Level_1-10");
  l.world->RunFrame(kDt);
  l.craft = l.world->FindByPath("Player")->GetComponent<PlayerController>();
  Level* lp = &l;
  l.world->AddHook(FrameStage::Input, [lp] {
    if (lp->pressNext) Input::State().KeyDown(KeyCode::Space);
    else Input::State().KeyUp(KeyCode::Space);
    lp->pressNext = false;
  });
  l.pressNext = true;
  l.world->RunFrame(kDt);
  for (int i = 0; i < 600 && !l.craft->gameStarted; ++i) l.world->RunFrame(kDt);
}

// Twenty rings beside the craft's path, all broken in one frame.
void BreakTwenty(Level& l) {
  Vec3 at = l.craft->transform()->position();
  for (int i = 0; i < kRings; ++i) {
    GameObject* g = InstantiateTemplate("Ring", at + Vec3{2.0f + 1.5f * i, 0, 4.0f + (i % 2) * 3.0f}, Quat::Identity());
    l.rings.push_back(g->GetComponent<CrackPartsRings>());
  }
  l.world->RunFrame(kDt);
  for (CrackPartsRings* cr : l.rings) cr->ForceScheduleActivateAndExplode(0.0f, cr->transform()->position());
}

int FallingBodies(const Level& l) {
  int n = 0;
  for (Rigidbody* rb : l.world->FindObjectsOfType<Rigidbody>())
    if (!rb->isKinematic && rb->gameObject() != l.craft->gameObject()) ++n;
  return n;
}

void Setup() { bench::UseGameContent(); }

constexpr int kFrames = 100;

// The level's own allocations in each frame after the (untimed) set-up frame.
std::vector<long long> LevelAllocations() {
  Level l;
  Fresh(l);
  l.world->RunFrame(kDt);  // where the rings would be placed
  std::vector<long long> counts;
  for (int f = 0; f <= kFrames; ++f) {
    const long long before = hw::bench::AllocationCount();
    l.world->RunFrame(kDt);
    counts.push_back(hw::bench::AllocationCount() - before);
  }
  return counts;
}

// Frames from the break until the last piece is gone (about 1.6 s); the level is
// rebuilt, untimed, after each break.
void BM_TwentyRingsBreaking(benchmark::State& state) {
  Setup();
  const std::vector<long long> levelOwn = LevelAllocations();
  Level l;
  Fresh(l);
  BreakTwenty(l);
  int frame = 0, peakBodies = 0, lastBodies = 0;
  long long fallingAllocs = 0, fallingFrames = 0, framesWithExtra = 0;
  for (auto _ : state) {
    const long long before = hw::bench::AllocationCount();
    l.world->RunFrame(kDt);
    const long long used = hw::bench::AllocationCount() - before;
    ++frame;
    state.PauseTiming();
    int bodies = FallingBodies(l);
    peakBodies = std::max(peakBodies, bodies);
    // Every piece released before this frame and none removed in it: steady falling.
    if (bodies == kRings * 8 && lastBodies == kRings * 8) {
      if (used > levelOwn[static_cast<size_t>(frame - 1)]) {
        fallingAllocs += used - levelOwn[static_cast<size_t>(frame - 1)];
        ++framesWithExtra;
      }
      ++fallingFrames;
    }
    lastBodies = bodies;
    if (frame >= kFrames || l.craft->isDead) {
      Fresh(l);
      BreakTwenty(l);
      frame = 0;
      lastBodies = 0;
    }
    state.ResumeTiming();
  }
  state.counters["bodies"] = peakBodies;
  state.counters["falling_frames"] = static_cast<double>(fallingFrames);
  state.counters["falling_frames_allocating_more"] = static_cast<double>(framesWithExtra);
  state.counters["extra_allocs_per_falling_frame"] =
      fallingFrames ? static_cast<double>(fallingAllocs) / static_cast<double>(fallingFrames) : -1.0;
  l.world.reset();
}
BENCHMARK(BM_TwentyRingsBreaking)->Unit(benchmark::kMicrosecond);

// The same level and craft without the rings: the frame the breaking adds to.
void BM_LevelFrame(benchmark::State& state) {
  Setup();
  Level l;
  Fresh(l);
  int frame = 0;
  for (auto _ : state) {
    l.world->RunFrame(kDt);
    if (++frame >= kFrames || l.craft->isDead) {
      state.PauseTiming();
      Fresh(l);
      frame = 0;
      state.ResumeTiming();
    }
  }
  l.world.reset();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
