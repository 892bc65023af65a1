// Coins: a frame of the combo magnet with plain coins in reach (the frame code and
// its heap allocations, counted by replacing the global operator new in this
// binary), and one contact pickup with its popup and collect effect.
//
//   bench_coins [--benchmark_filter=...]
#include "bench/support/alloc_counter.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"

namespace {

using namespace hw;

constexpr float kDt = 1.0f / 60.0f;

struct CoinWorld {
  std::unique_ptr<World> world;
  PlayerController* craft = nullptr;
  RectTransformUI* popups = nullptr;

  CoinWorld() {
    Log::SetStderrLevel(LogLevel::Warning);
    Prefs::Use(nullptr);
    Paths::SetContentDir(HW_BENCH_CONTENT_DIR);
    RegisterAllTypes();
    world = std::make_unique<World>();
    world->CreateScene("Bench");
    GameObject* hud = world->CreateGameObject("HUD");
    hud->AddComponent<RectTransformUI>();
    hud->AddComponent<Canvas>();
    GameObject* panel = world->CreateGameObject("CoinPanel", hud->transform());
    popups = panel->AddComponent<RectTransformUI>();
    GameObject* label = world->CreateGameObject("CoinText", panel->transform());
    label->AddComponent<RectTransformUI>();
    GameObject* g = world->CreateGameObject("Player");
    g->AddComponent<Rigidbody>()->isKinematic = true;
    g->AddComponent<BoxCollider>()->set_enabled(false);
    craft = g->AddComponent<PlayerController>();
    craft->coinText = label->AddComponent<Text>();
    craft->coinPopupPrefab = "CoinPopup";
    craft->coinPopupParent = popups;
    craft->coinCollectParticlePrefab = "CoinCollectFx";
    craft->coinCollect5xParticlePrefab = "CoinCollect5xFx";
    world->RunFrame(kDt);
    // Neither waiting nor flying: the frame runs the magnet and nothing of the flight law.
    craft->canStart = false;
    craft->comboActive = true;
    Time::setTimeScale(1.0f);
  }
  ~CoinWorld() {
    world.reset();
    Time::setTimeScale(1.0f);
  }
};

// Eight plain coins on a ring of radius 1.4 round the craft, pulled every frame and put
// back before they are collected, so every timed frame pulls and shrinks all eight.
void BM_ComboMagnetFrame(benchmark::State& state) {
  CoinWorld w;
  std::vector<GameObject*> coins;
  for (int i = 0; i < 8; ++i) coins.push_back(InstantiateTemplate("Coin"));
  auto place = [&] {
    for (size_t i = 0; i < coins.size(); ++i) {
      float a = static_cast<float>(i) * 0.785398f;
      coins[i]->transform()->set_position({1.4f * std::cos(a), 1.4f * std::sin(a), 0});
    }
  };
  place();
  w.world->RunFrame(kDt);  // the coins' first frame and their scale entries
  long long allocations = 0, frames = 0;
  int frame = 0;
  for (auto _ : state) {
    long long before = hw::bench::AllocationCount();
    w.world->RunFrame(kDt);
    allocations += hw::bench::AllocationCount() - before;
    ++frames;
    if (++frame % 20 == 0) place();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_ComboMagnetFrame);

// One contact pickup of a 5x coin in a combo: credit and flush, popup, collect effect and
// the collect sequence (the coin is made untimed).
void BM_CoinPickup(benchmark::State& state) {
  CoinWorld w;
  long long allocations = 0, pickups = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GameObject* coin = InstantiateTemplate("Coin5x", Vec3{20, 0, 0}, Quat::Identity());
    state.ResumeTiming();
    long long before = hw::bench::AllocationCount();
    w.craft->HandleTriggerObject(coin);
    allocations += hw::bench::AllocationCount() - before;
    ++pickups;
    state.PauseTiming();
    if (pickups % 64 == 0) {
      for (int i = 0; i < 70; ++i) w.world->RunFrame(kDt);  // popups, effects and coins go
    }
    state.ResumeTiming();
  }
  state.counters["allocs_per_pickup"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(pickups));
}
BENCHMARK(BM_CoinPickup);

}  // namespace

BENCHMARK_MAIN();
