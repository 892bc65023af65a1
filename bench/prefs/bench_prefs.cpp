// Latency of preference writes as the game makes them: a plain write (its own
// committed transaction), a write followed by a flush (the usual pattern), and
// a read. Besides the mean, each run reports the median and the 99th
// percentile per call in microseconds, since a stalled frame is a tail event.
//
//   bench_prefs [--benchmark_filter=...]   (store in $TMPDIR, removed afterwards)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace {

class ScratchStore {
 public:
  ScratchStore() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hw-prefs-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
    store_ = hw::PrefStore::Open((dir_ / "prefs.sqlite").string());
    // A store with a realistic number of keys (levels, skins, settings).
    for (int i = 0; i < 200; ++i) store_->SetInt("Player1_Skin" + std::to_string(i) + "_Unlocked", i & 1);
    store_->Flush();
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  hw::PrefStore& operator*() { return *store_; }
  hw::PrefStore* operator->() { return store_.get(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<hw::PrefStore> store_;
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  state.counters["max_us"] = us.back();
}

template <typename Body>
void Timed(benchmark::State& state, Body body) {
  std::vector<double> us;
  us.reserve(1 << 16);
  int i = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body(i++);
    const auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  ReportPercentiles(state, us);
}

void BM_SetInt(benchmark::State& state) {
  ScratchStore store;
  Timed(state, [&](int i) { benchmark::DoNotOptimize(store->SetInt("Coin", i)); });
}

void BM_SetFloatNewKeys(benchmark::State& state) {
  ScratchStore store;
  Timed(state, [&](int i) { benchmark::DoNotOptimize(store->SetFloat("LevelProgress_" + std::to_string(i), 1.5f)); });
}

void BM_SetIntThenFlush(benchmark::State& state) {
  ScratchStore store;
  Timed(state, [&](int i) {
    store->SetInt("Coin", i);
    benchmark::DoNotOptimize(store->Flush());
  });
}

void BM_GetInt(benchmark::State& state) {
  ScratchStore store;
  store->SetInt("Coin", 5);
  Timed(state, [&](int) { benchmark::DoNotOptimize(store->GetInt("Coin")); });
}

BENCHMARK(BM_SetInt)->Iterations(20000);
BENCHMARK(BM_SetFloatNewKeys)->Iterations(20000);
BENCHMARK(BM_SetIntThenFlush)->Iterations(2000);
BENCHMARK(BM_GetInt)->Iterations(20000);

}  // namespace

int main(int argc, char** argv) {
  hw::Log::SetStderrLevel(hw::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
