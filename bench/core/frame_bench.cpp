// Cost of one frame with many idle components, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/world.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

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
  long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    world.RunFrame(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
