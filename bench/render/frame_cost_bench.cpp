// What a shipped scene's frame costs the GL at 1280x720, drawn off-screen through
// the window loop at quality Low (level 0, what the menu sets): draw calls, GL
// calls of any kind, uniform writes and texture binds per frame, with the frame's
// heap allocations. The time is the whole frame's (game logic included) on
// whatever GL the machine has (set LP_NUM_THREADS for llvmpipe). The Level1Combo
// cases draw level 1 with the combo's glow on, at Low and at Medium, full size and
// at the lowest adaptive render scale: the fill-rate figures.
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
#include "game/player/player_controller.h"
#include "engine/core/world.h"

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

struct Look {
  int quality = 0;
  bool combo = false;
  float renderScale = 1.0f;
  // Takes one stage out of the quality level (what that stage costs shows against the level).
  void (*without)(RenderQuality&) = nullptr;
};

void SceneFrame(benchmark::State& state, const char* scene, int levelIndex, Look look = {}) {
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
  QualitySettings::SetQualityLevel(look.quality);
  if (look.without) {
    RenderQuality q = QualitySettings::Level(look.quality);
    look.without(q);
    QualitySettings::SetCustom(q);
  }
  r->SetRenderScale(look.renderScale);
  // The level's environment scene loads over a few frames; buffers get sized.
  for (int i = 0; i < 60; ++i) r->RunFixedFrame(1.0f / 60);
  if (look.combo)
    if (auto* craft = r->world()->FindObjectOfType<PlayerController>()) craft->StartRingComboVisualsExternal();
  for (int i = 0; i < 60; ++i) r->RunFixedFrame(1.0f / 60);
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
  r->SetRenderScale(1.0f);
  QualitySettings::SetQualityLevel(0);
}

void BM_Menu(benchmark::State& s) { SceneFrame(s, "MainMenu", 0); }
void BM_Level1(benchmark::State& s) { SceneFrame(s, "_Level_1-10", 0); }
void BM_Level20(benchmark::State& s) { SceneFrame(s, "_Level_1-10", 19); }
void BM_Endless(benchmark::State& s) { SceneFrame(s, "Endless", 0); }
void BM_TwoPlayer(benchmark::State& s) { SceneFrame(s, "TwoPlayer", 0); }
void BM_Level1ComboLow(benchmark::State& s) { SceneFrame(s, "_Level_1-10", 0, {0, true, 1.0f}); }
void BM_Level1ComboMedium(benchmark::State& s) { SceneFrame(s, "_Level_1-10", 0, {1, true, 1.0f}); }
void BM_Level1ComboLowHalfScale(benchmark::State& s) { SceneFrame(s, "_Level_1-10", 0, {0, true, 0.5f}); }
void BM_Level1ComboMediumHalfScale(benchmark::State& s) { SceneFrame(s, "_Level_1-10", 0, {1, true, 0.5f}); }
// Level 1 with the combo at Low, one stage left out each: where the frame's time goes.
void BM_Level1ComboLowWithoutClouds(benchmark::State& s) {
  SceneFrame(s, "_Level_1-10", 0, {0, true, 1.0f, [](RenderQuality& q) { q.skyClouds = false; }});
}
void BM_Level1ComboLowWithoutShadows(benchmark::State& s) {
  SceneFrame(s, "_Level_1-10", 0, {0, true, 1.0f, [](RenderQuality& q) { q.shadows = false; }});
}
void BM_Level1ComboLowWithoutBloom(benchmark::State& s) {
  SceneFrame(s, "_Level_1-10", 0, {0, true, 1.0f, [](RenderQuality& q) { q.bloom = false; }});
}
void BM_Level1ComboLowWithoutFxaa(benchmark::State& s) {
  SceneFrame(s, "_Level_1-10", 0, {0, true, 1.0f, [](RenderQuality& q) { q.antiAliasing = AntiAliasing::None; }});
}
void BM_Level1ComboLowWithNothing(benchmark::State& s) {
  SceneFrame(s, "_Level_1-10", 0, {0, true, 1.0f, [](RenderQuality& q) { q = RenderQuality::Off(); }});
}
BENCHMARK(BM_Level1ComboLowWithoutClouds)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level1ComboLowWithoutShadows)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level1ComboLowWithoutBloom)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level1ComboLowWithoutFxaa)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level1ComboLowWithNothing)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Menu)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level20)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Endless)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TwoPlayer)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level1ComboLow)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level1ComboMedium)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level1ComboLowHalfScale)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level1ComboMediumHalfScale)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace hw

BENCHMARK_MAIN();
