// A retry: from the restart key in the level scene's pause menu to the fresh
// level waiting for its first input with the loading overlay gone. Each frame
// lasts what it took to compute or a 60 Hz display's 1/60 s, whichever is longer
// (what a player at a 60 Hz screen waits); the game clock advances 1/60 s per
// frame. Reported: that time per restart, and the frames it took.
//
//   bench_restart [--benchmark_filter=...]
#include "bench/support/game_content.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "game/loading/loading_manager.h"
#include "game/player/player_controller.h"

namespace {

using namespace hw;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;

PlayerController* Craft(World& w) {
  GameObject* g = w.FindByPath("Player");
  return g ? g->GetComponent<PlayerController>() : nullptr;
}

void BM_RestartToWaitingCraft(benchmark::State& state) {
  bench::UseGameContent();
  auto world = std::make_unique<World>();
  KeyCode press = KeyCode::None;
  world->AddHook(FrameStage::Input, [&] {
    Input::State().ReleaseAll();
    if (press != KeyCode::None) Input::State().KeyDown(press);
    press = KeyCode::None;
  });
  SceneManager::LoadSceneNow("_Level_1-10");
  for (int i = 0; i < 10; ++i) world->RunFrame(kDt);  // the environment comes in
  double frames = 0, seconds = 0;
  for (auto _ : state) {
    // Fly a moment, then pause: the restart key works in the pause menu.
    press = KeyCode::Space;
    for (int i = 0; i < 120; ++i) world->RunFrame(kDt);
    press = KeyCode::P;
    world->RunFrame(kDt);
    world->RunFrame(kDt);
    const PlayerController* before = Craft(*world);
    press = KeyCode::R;
    int n = 0;
    double waited = 0;
    for (; n < 600; ++n) {
      const auto t0 = Clock::now();
      world->RunFrame(kDt);
      waited += std::max<double>(kDt, std::chrono::duration<double>(Clock::now() - t0).count());
      PlayerController* pc = Craft(*world);
      LoadingManager* lm = LoadingManager::Instance();
      const CanvasGroup* cover = lm ? lm->overlayCanvasGroup.Get() : nullptr;
      if (pc && pc != before && pc->canStart && !pc->gameStarted && lm && !lm->IsLoading() && cover &&
          cover->alpha <= 0.0f)
        break;
    }
    if (n == 600) {
      state.SkipWithError("the level was not back within 600 frames");
      return;
    }
    state.SetIterationTime(waited);
    frames += n + 1;
    seconds += waited;
  }
  state.counters["frames"] = benchmark::Counter(frames / static_cast<double>(state.iterations()));
  state.counters["seconds"] = benchmark::Counter(seconds / static_cast<double>(state.iterations()));
  world.reset();
}
BENCHMARK(BM_RestartToWaitingCraft)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
