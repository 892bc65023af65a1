// The frame of the flight test level at 1280x720, drawn off-screen through the
// window loop, with the level-0 screen effects (anti-aliasing, sun shadows, HDR
// glow) against the same frame with all of them off, in one run. The ratio of
// the two is the cost of the look. "allocs/frame" counts heap allocations of a
// whole frame (game logic included); the two cases should not differ.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <memory>

#include "app/options.h"
#include "app/windowed_runner.h"
#include "bench/support/alloc_counter.h"
#include "engine/core/paths.h"
#include "engine/platform/framebuffer_readback.h"
#include "engine/render/render_quality.h"

namespace hw {
namespace {

struct Level {
  std::unique_ptr<app::WindowedRunner> runner;
  bool ok = false;
};

Level& FlightTest() {
  static Level level = [] {
    Level l;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Paths::SetGeneratedContentDir(HW_BENCH_GENERATED_CONTENT_DIR);
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "hoopwing_look_bench";
    fs::create_directories(dir);
    app::Options o;
    o.scene = "FlightTest";
    o.contentDir = HW_BENCH_CONTENT_DIR;
    o.prefsPath = (dir / "prefs.db").string();
    l.runner = std::make_unique<app::WindowedRunner>();
    std::string why;
    l.ok = l.runner->Open(o, true, &why);
    if (!l.ok) std::fprintf(stderr, "bench_look: %s\n", why.c_str());
    return l;
  }();
  return level;
}

void RunFrames(benchmark::State& state, const RenderQuality& quality) {
  Level& l = FlightTest();
  if (!l.ok) {
    state.SkipWithError("no off-screen GL context");
    return;
  }
  QualitySettings::SetCustom(quality);
  // Warm up: buffers sized, shaders and meshes uploaded.
  for (int i = 0; i < 5; ++i) l.runner->RunFixedFrame(1.0f / 60);
  long allocs = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    long before = bench::AllocationCount();
    l.runner->RunFixedFrame(1.0f / 60);
    allocs += bench::AllocationCount() - before;
    ++frames;
    // One pixel read back waits for the frame's GPU work, as a swap would.
    Image px = ReadFramebuffer(0, 0, 1, 1);
    benchmark::DoNotOptimize(px.pixels.data());
  }
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}

void BM_FlightTestFrameAllOff(benchmark::State& state) { RunFrames(state, RenderQuality::Off()); }
void BM_FlightTestFrameLevel0(benchmark::State& state) { RunFrames(state, QualitySettings::Level(0)); }
void BM_FlightTestFrameLevel0Fxaa(benchmark::State& state) {
  RenderQuality q = QualitySettings::Level(0);
  q.antiAliasing = AntiAliasing::Fxaa;
  RunFrames(state, q);
}
void BM_FlightTestFrameLevel1(benchmark::State& state) { RunFrames(state, QualitySettings::Level(1)); }
void BM_FlightTestFrameLevel2(benchmark::State& state) { RunFrames(state, QualitySettings::Level(2)); }

// A quality against all-off, alternating frame by frame so that a busy machine
// slows both alike: "on_ms", "off_ms" and their "ratio".
RenderQuality Variant(int which, std::string* label) {
  RenderQuality q = RenderQuality::Off();
  switch (which) {
    case 0: q = QualitySettings::Level(0); *label = "level 0"; break;
    case 1: q = QualitySettings::Level(0); q.antiAliasing = AntiAliasing::Fxaa; *label = "level 0 with fxaa"; break;
    case 2: q.antiAliasing = AntiAliasing::Msaa; *label = "msaa x4 only"; break;
    case 3: q.antiAliasing = AntiAliasing::Fxaa; *label = "fxaa only"; break;
    case 4: q.shadows = true; *label = "shadows only"; break;
    case 5: q.hdr = true; *label = "hdr only"; break;
    case 6: q.hdr = true; q.bloom = true; *label = "hdr+bloom"; break;
    case 7: q.skyClouds = true; *label = "clouds only"; break;
    case 8: q = QualitySettings::Level(1); *label = "level 1"; break;
    case 9: q = QualitySettings::Level(2); *label = "level 2"; break;
    case 10: q.bloom = true; *label = "bloom in 8 bits"; break;
    case 11: q = QualitySettings::Level(0); q.hdr = false; *label = "level 0 in 8 bits"; break;
  }
  return q;
}

void BM_FlightTestLookCost(benchmark::State& state) {
  Level& l = FlightTest();
  if (!l.ok) {
    state.SkipWithError("no off-screen GL context");
    return;
  }
  std::string label;
  RenderQuality on = Variant(static_cast<int>(state.range(0)), &label);
  state.SetLabel(label);
  RenderQuality off = RenderQuality::Off();
  auto frame = [&](const RenderQuality& q) {
    QualitySettings::SetCustom(q);
    auto t0 = std::chrono::steady_clock::now();
    l.runner->RunFixedFrame(1.0f / 60);
    Image px = ReadFramebuffer(0, 0, 1, 1);
    benchmark::DoNotOptimize(px.pixels.data());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  for (int i = 0; i < 3; ++i) {
    frame(on);
    frame(off);
  }
  double onMs = 0, offMs = 0;
  std::int64_t n = 0;
  for (auto _ : state) {
    onMs += frame(on);
    offMs += frame(off);
    ++n;
  }
  state.counters["on_ms"] = onMs / static_cast<double>(n);
  state.counters["off_ms"] = offMs / static_cast<double>(n);
  state.counters["ratio"] = offMs > 0 ? onMs / offMs : 0.0;
}

BENCHMARK(BM_FlightTestLookCost)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->MinTime(1.5);
BENCHMARK(BM_FlightTestFrameAllOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FlightTestFrameLevel0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FlightTestFrameLevel0Fxaa)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FlightTestFrameLevel1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FlightTestFrameLevel2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace hw

BENCHMARK_MAIN();
