// The level scene: loading it (twenty levels, one active), and a frame of its
// shortest and its longest level with the autopilot flying, far into the level
// (colliders behind the craft and the nineteen inactive levels must not cost).
//
//   bench_levels [--benchmark_filter=...]
#include "bench/support/game_content.h"
#include "bench/support/alloc_counter.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/core/pref_keys.h"
#include "game/loading/skybox_manager.h"
#include "game/levels/autopilot.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"

namespace {

using namespace hw;

constexpr float kDt = 1.0f / 60.0f;

void Setup() { bench::UseGameContent(); }

// The scene file read and built, its objects awake, one level switched on;
// with argument 1 also up to the environment scene being in on top.
void BM_LoadLevelScene(benchmark::State& state) {
  Setup();
  const bool withEnvironment = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    Prefs::SetInt(keys::kLevelIndex, 19);
    state.ResumeTiming();
    SceneManager::LoadSceneNow("_Level_1-10");
    world->RunFrame(kDt);  // the level manager's Start switches the levels
    if (withEnvironment)
      for (int i = 0; i < 20 && SkyboxManager::AnyLoading(); ++i) world->RunFrame(kDt);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadLevelScene)->ArgName("environment")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A flying frame of level state.range(0) (0-based), timed from state.range(1) units
// into the level; the autopilot flies and the world is rebuilt (untimed) at the finish.
// state.range(2): 0 whole frames, 1 the physics step alone, 2 whole frames of the game
// alone (the autopilot, a testing tool whose look-ahead costs most of a frame, brings
// the craft there and is taken off; the craft then glides on for a second).
//
// The physics step alone has no game moving the craft, so the craft follows a
// recorded path instead: whole frames fly it on from there once (untimed), then
// every step starts from the pose and velocity the craft had in that frame and
// the world is rebuilt when the path has been flown. Its iteration count is
// fixed to a few passes along the path (a step costs far less than the rebuild).
constexpr int kPathFrames = 600;

struct PathPoint {
  Vec3 position{};
  Quat rotation = Quat::Identity();
  Vec3 velocity{};
};

void BM_LevelFrame(benchmark::State& state) {
  Setup();
  const int level = static_cast<int>(state.range(0));
  const float from = static_cast<float>(state.range(1));
  const bool physicsOnly = state.range(2) == 1;
  const bool gameOnly = state.range(2) == 2;
  std::unique_ptr<World> world;
  PlayerController* pc = nullptr;
  auto fresh = [&] {
    world.reset();
    Input::State().ReleaseAll();
    world = std::make_unique<World>();
    Prefs::SetInt(keys::kLevelIndex, level);
    SceneManager::LoadSceneNow("_Level_1-10");
    pc = world->FindByPath("Player")->GetComponent<PlayerController>();
    pc->gameObject()->AddComponent<Autopilot>();
    for (int i = 0; i < 20000 && pc->transform()->position().x < from && !pc->isDead; ++i) world->RunFrame(0.1f);
    if (gameOnly) {
      world->Destroy(pc->GetComponent<Autopilot>());
      Input::State().ReleaseAll();
      world->RunFrame(kDt);
    }
  };
  fresh();
  if (!pc->gameStarted || pc->isDead) {
    state.SkipWithError("the craft did not get there");
    return;
  }
  std::vector<PathPoint> path;
  if (physicsOnly) {
    path.reserve(kPathFrames);
    for (int i = 0; i < kPathFrames && !pc->isDead && !pc->hasFinished; ++i) {
      world->RunFrame(kDt);
      Rigidbody* body = pc->GetComponent<Rigidbody>();
      path.push_back({pc->transform()->position(), pc->transform()->rotation(), body ? body->velocity : Vec3{}});
    }
    if (path.size() < 60 || pc->isDead) {
      state.SkipWithError("the recorded path is too short");
      return;
    }
    fresh();
  }
  long long allocations = 0, frames = 0;
  size_t onPath = 0;
  for (auto _ : state) {
    long long before = hw::bench::AllocationCount();
    if (physicsOnly) {
      const PathPoint& p = path[onPath];
      pc->transform()->set_position(p.position);
      pc->transform()->set_rotation(p.rotation);
      if (Rigidbody* body = pc->GetComponent<Rigidbody>()) body->velocity = p.velocity;
      PhysicsWorld::Of(*world).Step(kDt);
    } else {
      world->RunFrame(kDt);
    }
    allocations += hw::bench::AllocationCount() - before;
    ++frames;
    const bool pathDone = physicsOnly && ++onPath == path.size();
    if (pc->isDead || pc->hasFinished || pathDone || (!physicsOnly && frames % (gameOnly ? 60 : 600) == 0)) {
      state.PauseTiming();
      fresh();
      onPath = 0;
      state.ResumeTiming();
    }
  }
  state.counters["colliders"] = static_cast<double>(PhysicsWorld::Of(*world).ColliderCount());
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  if (physicsOnly) state.counters["path_frames"] = static_cast<double>(path.size());
  world.reset();
}
// Level 1 (the shortest) and level 20 (the longest), near their ends; whole frames, then the physics step alone.
BENCHMARK(BM_LevelFrame)->Args({0, 150, 0})->Args({19, 330, 0});
BENCHMARK(BM_LevelFrame)->Args({0, 150, 1})->Args({19, 330, 1})->Iterations(3 * kPathFrames);
// The game alone glides for a second between rebuilds: a fixed count of ten glides.
BENCHMARK(BM_LevelFrame)->Args({0, 150, 2})->Args({19, 330, 2})->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
