// Cost of one physics step in a level-sized scene: 2,000 static triggers laid along
// +X and one continuous body flying through them; and of a sphere query there.
#include <benchmark/benchmark.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

struct Level {
  hw::World world;
  hw::Rigidbody* craft = nullptr;
  explicit Level(int triggers) {
    world.CreateScene("Bench");
    for (int i = 0; i < triggers; ++i) {
      hw::GameObject* g = world.CreateGameObject("t");
      // Gates stand 2 units apart and cycle through seven heights from -1.5 to 1.5. With a half
      // height of 1 against the craft's radius of 0.3 at y 0, the two outermost heights are missed
      // and the other five are hit.
      g->transform()->set_position({i * 2.0f, (i % 7) * 0.5f - 1.5f, 0});
      auto* b = g->AddComponent<hw::BoxCollider>();
      b->isTrigger = true;
      b->size = {0.2f, 2, 2};
    }
    hw::GameObject* c = world.CreateGameObject("craft");
    c->AddComponent<hw::SphereCollider>()->radius = 0.3f;
    craft = c->AddComponent<hw::Rigidbody>();
    craft->useGravity = false;
    craft->collisionDetectionMode = hw::CollisionDetectionMode::Continuous;
    // At a 0.02 s step this is 0.24 units a step, so a gate comes up about every eight steps.
    craft->velocity = {12, 0, 0};
  }
};

void BM_StepWithTriggersAlongX(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  hw::PhysicsWorld& pw = hw::PhysicsWorld::Of(level.world);
  // Stepped once untimed, so first-step work on the new colliders stays out of the figure.
  pw.Step(0.02f);
  for (auto _ : state) {
    pw.Step(0.02f);
    // Back to the start past the last gate, or later steps would time empty space; 2000 gates make
    // a lap of about 16,700 steps.
    if (level.craft->position().x > state.range(0) * 2.0f) level.craft->set_position({0, 0, 0});
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepWithTriggersAlongX)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereInLevel(benchmark::State& state) {
  Level level(2000);
  hw::PhysicsWorld& pw = hw::PhysicsWorld::Of(level.world);
  pw.Step(0.02f);
  hw::Collider* buf[32];
  float x = 0;
  for (auto _ : state) {
    // A radius of 3 reaches at most four gates plus the craft, so 32 slots never fill.
    benchmark::DoNotOptimize(hw::Physics::OverlapSphereNonAlloc({x, 0, 0}, 3.0f, buf, 32));
    x = x > 3900 ? 0 : x + 1.3f;
  }
}
BENCHMARK(BM_OverlapSphereInLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
