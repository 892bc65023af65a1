// Cost of one tween update with many running tweens, and heap allocations per
// update (counted by replacing the global operator new in this binary; the
// figure must stay 0 once the tweens run).
//
//   bench_tween [--benchmark_filter=...]
#include "bench/support/alloc_counter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"


namespace {

using namespace hw;

constexpr float kDt = 1.0f / 60.0f;

// 10,000 endless float tweens (yoyo, out-quad) through getter and setter.
void BM_UpdateFloatTweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto world = std::make_unique<World>();
  Tweens::SetCapacity(n + 64, 64);
  std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.0001f * i)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(i % 2 == 0);
  }
  TweenManager& m = Tweens::Manager();
  m.Update(kDt, kDt);  // start-up (start values read)
  long long before = hw::bench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    m.Update(kDt, kDt);
    ++frames;
  }
  state.counters["allocs_per_update"] = static_cast<double>(hw::bench::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["tweens"] = m.PlayingCount();
  benchmark::DoNotOptimize(values.data());
  world.reset();
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 transforms moving, scaling and turning with a target each (the target is
// checked every update), mixed with shakes.
void BM_UpdateTransformTweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto world = std::make_unique<World>();
  world->CreateScene("Bench");
  Tweens::SetCapacity(n + 64, 64);
  for (int i = 0; i < n; ++i) {
    Transform* t = world->CreateGameObject("T")->transform();
    switch (i % 4) {
      case 0: Tweens::DOLocalMove(t, {1, 2, 3}, 1.0f).SetLoops(-1, LoopType::Yoyo); break;
      case 1: Tweens::DOScale(t, 2.0f, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo); break;
      case 2:
        Tweens::DOLocalRotate(t, {0, 360, 0}, 2.0f, RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
        break;
      default: Tweens::DOShakePosition(t, 1000.0f, 0.5f, 10, 90, false, false); break;
    }
  }
  TweenManager& m = Tweens::Manager();
  m.Update(kDt, kDt);
  long long before = hw::bench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    m.Update(kDt, kDt);
    ++frames;
  }
  state.counters["allocs_per_update"] = static_cast<double>(hw::bench::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["tweens"] = m.PlayingCount();
  world.reset();
}
BENCHMARK(BM_UpdateTransformTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Whole frames of a World whose only work is 10,000 tweens: the hook path included.
void BM_WorldFrameWithTweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto world = std::make_unique<World>();
  world->CreateScene("Bench");
  Tweens::SetCapacity(n + 64, 64);
  std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f).SetLoops(-1, LoopType::Restart);
  }
  world->RunFrame(kDt);
  long long before = hw::bench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    world->RunFrame(kDt);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(hw::bench::AllocationCount() - before) / static_cast<double>(frames);
  world.reset();
}
BENCHMARK(BM_WorldFrameWithTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Building and finishing short-lived tweens and sequences, as ring pops do.
void BM_CreateAndFinishSequences(benchmark::State& state) {
  auto world = std::make_unique<World>();
  world->CreateScene("Bench");
  Transform* t = world->CreateGameObject("Ring")->transform();
  for (auto _ : state) {
    Tweens::Kill(t);
    Sequence s = Sequence::Create().SetId(7);
    s.Append(Tweens::DOScale(t, 2.0f, 0.4f))
        .Join(Tweens::DOLocalRotate(t, {360, 0, 0}, 0.4f, RotateMode::FastBeyond360).SetLoops(2, LoopType::Incremental))
        .Insert(0.8f, Tweens::DOScale(t, 1.0f, 0.4f))
        .Join(Tweens::DOLocalRotate(t, {0, 0, 0}, 0.4f));
    s.Complete();
  }
  world.reset();
}
BENCHMARK(BM_CreateAndFinishSequences)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Log::SetStderrLevel(LogLevel::Error);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
