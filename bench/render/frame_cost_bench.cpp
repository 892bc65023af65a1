// What a shipped scene's frame costs the GL at 1280x720, drawn off-screen through
// the window loop at quality Low (level 0, what the menu sets): draw calls, GL
// calls of any kind, uniform writes and texture binds per frame, with the frame's
// heap allocations. The time is the whole frame's (game logic included) on
// whatever GL the machine has.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/windowed_runner.h"
#include "bench/support/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/platform/framebuffer_readback.h"
#include "engine/platform/gl.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_quality.h"
#include "engine/scene/scene_manager.h"
#include "game/core/pref_keys.h"

namespace hw {
namespace {

app::WindowedRunner* Runner() {
  static std::unique_ptr<app::WindowedRunner> runner = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetStderrEnabled(false);
    Paths::SetGeneratedContentDir(HW_BENCH_GENERATED_CONTENT_DIR);
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "hoopwing_frame_cost_bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    app::Options o;
    o.scene = "MainMenu";
    o.contentDir = HW_BENCH_CONTENT_DIR;
    o.prefsPath = (dir / "prefs.db").string();
    auto r = std::make_unique<app::WindowedRunner>();
    std::string why;
    if (!r->Open(o, true, &why)) {
      std::fprintf(stderr, "bench_frame_cost: %s\n", why.c_str());
      r.reset();
    }
    return r;
  }();
  return runner.get();
}

void SceneFrame(benchmark::State& state, const char* scene, int levelIndex) {
  app::WindowedRunner* r = Runner();
  if (!r) {
    state.SkipWithError("no off-screen GL context");
    return;
  }
  Prefs::SetInt(keys::kLevelIndex, levelIndex);
  if (!SceneManager::LoadSceneNow(scene)) {
    state.SkipWithError("the scene does not load");
    return;
  }
  QualitySettings::SetQualityLevel(0);
  // The level's environment scene loads over a few frames; buffers get sized.
  for (int i = 0; i < 120; ++i) r->RunFixedFrame(1.0f / 60);
  GlCallCounts sum;
  long allocs = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    ResetGlCalls();
    long before = bench::AllocationCount();
    r->RunFixedFrame(1.0f / 60);
    allocs += bench::AllocationCount() - before;
    GlCallCounts c = GlCalls();
    sum.calls += c.calls;
    sum.draws += c.draws;
    sum.uniforms += c.uniforms;
    sum.textureBinds += c.textureBinds;
    ++frames;
    // One pixel read back waits for the frame's GPU work, as a swap would.
    Image px = ReadFramebuffer(0, 0, 1, 1);
    benchmark::DoNotOptimize(px.pixels.data());
  }
  auto per = [&](std::int64_t v) { return frames ? static_cast<double>(v) / static_cast<double>(frames) : 0.0; };
  state.counters["draws"] = per(sum.draws);
  state.counters["glCalls"] = per(sum.calls);
  state.counters["uniforms"] = per(sum.uniforms);
  state.counters["texBinds"] = per(sum.textureBinds);
  state.counters["allocs/frame"] = per(allocs);
}

void BM_Menu(benchmark::State& s) { SceneFrame(s, "MainMenu", 0); }
void BM_Level1(benchmark::State& s) { SceneFrame(s, "_Level_1-10", 0); }
void BM_Level20(benchmark::State& s) { SceneFrame(s, "_Level_1-10", 19); }
void BM_Endless(benchmark::State& s) { SceneFrame(s, "Endless", 0); }
void BM_TwoPlayer(benchmark::State& s) { SceneFrame(s, "TwoPlayer", 0); }
BENCHMARK(BM_Menu)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level20)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Endless)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TwoPlayer)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace hw

BENCHMARK_MAIN();
