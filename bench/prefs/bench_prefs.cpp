// Latency of preference writes as the game makes them: a plain write (its own
// committed transaction), a write followed by a flush (the usual pattern), and
// a read. Besides the mean, each run reports the median and the 99th
// percentile per call in microseconds, since a stalled frame is a tail event.
//
// The flush variants run with the sync inline (on the calling thread, as a
// build without threads does) and in the background, on a quiet disk and while
// another process writes heavily to the same disk. Background runs also report
// how long a sync waited to start after its flush and how long it took.
//
//   bench_prefs [--benchmark_filter=...]   (store in $TMPDIR, removed afterwards)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <thread>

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
  explicit ScratchStore(hw::SyncMode mode = hw::DefaultSyncMode(), hw::StoreSync::Observer observer = {}) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hw-prefs-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
    store_ = hw::PrefStore::Open((dir_ / "prefs.sqlite").string(), mode, std::move(observer));
    // A store with a realistic number of keys (levels, skins, settings).
    for (int i = 0; i < 200; ++i) store_->SetInt("Player1_Skin" + std::to_string(i) + "_Unlocked", i & 1);
    store_->Flush();
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& Dir() const { return dir_; }
  hw::PrefStore& operator*() { return *store_; }
  hw::PrefStore* operator->() { return store_.get(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<hw::PrefStore> store_;
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& us, const std::string& prefix = "") {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters[prefix + "median_us"] = us[us.size() / 2];
  state.counters[prefix + "p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  state.counters[prefix + "max_us"] = us.back();
}

// Another process writing to the same disk as hard as it can: 1 MiB writes,
// synced every 8 MiB, into a file beside the store (rewritten from the start
// every 256 MiB so the disk does not fill).
class DiskHog {
 public:
  explicit DiskHog(const std::filesystem::path& dir) {
    const std::string file = (dir / "hog.bin").string();
    pid_ = fork();
    if (pid_ != 0) return;
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char> block(1 << 20, 'h');
    for (long n = 0;; ++n) {
      if (n % 256 == 0 && fd >= 0) lseek(fd, 0, SEEK_SET);
      if (fd < 0 || write(fd, block.data(), block.size()) < 0) _exit(1);
      if (n % 8 == 7) fdatasync(fd);
    }
  }
  ~DiskHog() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

// Collects the syncs' timings from the sync's thread.
struct SyncTimes {
  std::mutex mutex;
  std::vector<double> startUs, tookUs;
  hw::StoreSync::Observer Observer() {
    return [this](const hw::SyncReport& r) {
      if (!r.done) return;
      std::lock_guard<std::mutex> lock(mutex);
      startUs.push_back(std::chrono::duration<double, std::micro>(r.started - r.requested).count());
      tookUs.push_back(std::chrono::duration<double, std::micro>(r.finished - r.started).count());
    };
  }
};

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

// A coin banked with a flush every range(2) ms (2 unless given), as the game
// does at a ring or a coin; range(0): 0 inline sync, 1 background sync;
// range(1): 1 with the disk busy. The long gap shows a write after a quiet
// spell, with caches gone cold as they are after a frame's other work.
void BM_WriteFlush(benchmark::State& state) {
  const auto gap = std::chrono::milliseconds(state.range(2));
  const hw::SyncMode mode = state.range(0) ? hw::SyncMode::Background : hw::SyncMode::Inline;
  SyncTimes syncs;
  ScratchStore store(mode, syncs.Observer());
  std::unique_ptr<DiskHog> hog;
  if (state.range(1)) {
    hog = std::make_unique<DiskHog>(store.Dir());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the writeback build up
  }
  std::vector<double> us, writeUs;
  us.reserve(1 << 14);
  writeUs.reserve(1 << 14);
  int i = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    store->SetInt("Coin", i++);
    const auto tw = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(store->Flush());
    const auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    writeUs.push_back(std::chrono::duration<double, std::micro>(tw - t0).count());
    // The rest of the frame: busy, as a frame's logic and drawing are (a sleep
    // here lets the core idle, and waking it costs tens of microseconds on
    // its own, with or without a store).
    state.PauseTiming();
    for (const auto end = std::chrono::steady_clock::now() + gap; std::chrono::steady_clock::now() < end;) {
    }
    state.ResumeTiming();
  }
  store->FlushAndWait();
  hog.reset();
  ReportPercentiles(state, us);
  ReportPercentiles(state, writeUs, "write_");
  std::lock_guard<std::mutex> lock(syncs.mutex);
  state.counters["syncs"] = static_cast<double>(syncs.tookUs.size());
  if (mode == hw::SyncMode::Background) {
    ReportPercentiles(state, syncs.startUs, "sync_start_");
    ReportPercentiles(state, syncs.tookUs, "sync_");
  }
}

void BM_GetInt(benchmark::State& state) {
  ScratchStore store;
  store->SetInt("Coin", 5);
  Timed(state, [&](int) { benchmark::DoNotOptimize(store->GetInt("Coin")); });
}

BENCHMARK(BM_SetInt)->Iterations(20000);
BENCHMARK(BM_SetFloatNewKeys)->Iterations(20000);
BENCHMARK(BM_SetIntThenFlush)->Iterations(2000);
BENCHMARK(BM_WriteFlush)->ArgNames({"background", "busy_disk", "gap_ms"})->Args({0, 0, 2})->Args({1, 0, 2})->Args({0, 1, 2})->Args({1, 1, 2})->Iterations(1500)->UseRealTime();
BENCHMARK(BM_WriteFlush)->ArgNames({"background", "busy_disk", "gap_ms"})->Args({0, 1, 250})->Args({1, 1, 250})->Iterations(40)->UseRealTime();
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
