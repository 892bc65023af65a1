// Cost of one frame with many idle components, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "engine/core/world.h"

namespace {

// Times World::RunFrame over a scene split evenly between components that override Update and ones
// that don't, and averages the heap allocations counted across the timed frames.
class Idle : public hw::Component {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

class Still : public hw::Component {};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  hw::World world;
  world.CreateScene("Bench");
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    hw::GameObject* g = world.CreateGameObject("g");
    if (i % 2) g->AddComponent<Idle>();
    else g->AddComponent<Still>();
  }
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0f / 60.0f);  // settle: Start calls, first compactions
  // Read after the settling frames, so allocations from building the scene and from first-frame
  // work stay out of the average.
  long before = hw::bench::AllocationCount();
  long frames = 0;
  for (auto _ : state) {
    world.RunFrame(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(hw::bench::AllocationCount() - before) / static_cast<double>(frames);
  // Counts n items per frame, so the reported rate is objects per second and compares directly
  // between the 1000 and 10000 runs.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
