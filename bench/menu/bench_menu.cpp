// The main menu drawn on a hidden window (off-screen GL): a whole frame with the
// single-player shop open and its rotating preview rendered into its target, the
// same with the second player's preview rendered as well (two 3D previews), the
// title view with the attract flight behind it, and the start-up time of the game
// from process start to the first drawn menu frame (`hoopwing --screenshot FILE
// --frames 1`, a new process per iteration).
//
//   bench_menu [--benchmark_filter=...]
#include "bench/support/alloc_counter.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/windowed_runner.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/menu/menu_manager.h"
#include "game/menu/preview_manager.h"

namespace {

using namespace hw;

constexpr float kDt = 1.0f / 60.0f;

enum class Screen { Title, Shop, ShopTwoPreviews };

// One window (and GL context) for the whole process: meshes keep their GPU buffers in
// the shared mesh cache, so a second context would find buffers of the first.
app::WindowedRunner* Runner(std::string* error) {
  static std::unique_ptr<app::WindowedRunner> runner;
  static bool tried = false;
  if (!tried) {
    tried = true;
    Log::SetStderrLevel(LogLevel::Warning);
    Paths::SetGeneratedContentDir(HW_BENCH_GENERATED_CONTENT_DIR);
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "hoopwing-bench-menu";
    fs::create_directories(dir);
    fs::remove(dir / "prefs.db");
    app::Options o;
    o.contentDir = HW_BENCH_CONTENT_DIR;
    o.prefsPath = (dir / "prefs.db").string();
    o.scene = "MainMenu";
    o.ads = "none";  // no advertisement card over the menu (it would hold the world still)
    runner = std::make_unique<app::WindowedRunner>();
    if (!runner->Open(o, true, error)) runner.reset();
  }
  return runner.get();
}

void MenuFrame(benchmark::State& state, Screen screen) {
  std::string error;
  app::WindowedRunner* runner = Runner(&error);
  if (!runner) {
    state.SkipWithError(("no off-screen window: " + error).c_str());
    return;
  }
  runner->RunFixedFrame(kDt);
  auto* menu = FindObjectOfType<MenuManager>();
  auto* previews = FindObjectOfType<PreviewManager>();
  if (!menu || !previews) {
    state.SkipWithError("the menu scene has no menu or preview manager");
    return;
  }
  if (screen == Screen::Title) menu->HideShopSingle();
  else if (!menu->shopSingle->activeSelf()) menu->ShowShopPanelForSinglePlayer(0);
  for (int i = 0; i < 10; ++i) runner->RunFixedFrame(kDt);
  Camera* second = previews->player2PreviewCamera.Get();
  GameObject* secondCraft = previews->player2PreviewObject.Get();
  const bool two = screen == Screen::ShopTwoPreviews && second && secondCraft;
  if (two) {
    // The shop shows one player at a time; a second preview drawn per frame costs this
    // much more. Its skin is chosen once, as a player does (a choice is no frame's cost).
    secondCraft->SetActive(true);
    previews->UpdateSkinPreview(2, 0);
  }
  int rendersBefore = previews->RenderCount();
  long allocsBefore = bench::AllocationCount();
  for (auto _ : state) {
    runner->RunFixedFrame(kDt);
    if (two) second->Render();
  }
  state.counters["allocsPerFrame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(state.iterations()));
  state.counters["previewRendersPerFrame"] =
      benchmark::Counter(static_cast<double>(previews->RenderCount() - rendersBefore) / static_cast<double>(state.iterations()));
}

void BM_MenuTitleFrame(benchmark::State& s) { MenuFrame(s, Screen::Title); }
void BM_MenuShopFrame(benchmark::State& s) { MenuFrame(s, Screen::Shop); }
void BM_MenuShopFrameTwoPreviews(benchmark::State& s) { MenuFrame(s, Screen::ShopTwoPreviews); }
BENCHMARK(BM_MenuTitleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuShopFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuShopFrameTwoPreviews)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstMenuFrame(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "hoopwing-bench-startup";
  fs::create_directories(dir);
  std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" HW_BENCH_BINARY_DIR
                    "/app/hoopwing' --content '" HW_BENCH_CONTENT_DIR "' --prefs '" + (dir / "prefs.db").string() +
                    "' --screenshot '" + (dir / "first.png").string() + "' --frames 1 > /dev/null 2>&1";
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    int code = std::system(cmd.c_str());
    auto t1 = std::chrono::steady_clock::now();
    if (code != 0) {
      state.SkipWithError("the screenshot run failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_StartupToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartupToFirstFlightTestFrame(benchmark::State& state) {
  // The same measure for the smaller flight test scene, for comparison.
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "hoopwing-bench-startup";
  fs::create_directories(dir);
  std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" HW_BENCH_BINARY_DIR
                    "/app/hoopwing' --scene FlightTest --content '" HW_BENCH_CONTENT_DIR "' --prefs '" + (dir / "prefs.db").string() +
                    "' --screenshot '" + (dir / "first.png").string() + "' --frames 1 > /dev/null 2>&1";
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("the screenshot run failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}
BENCHMARK(BM_StartupToFirstFlightTestFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
