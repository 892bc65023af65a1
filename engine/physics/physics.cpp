/*
 * Static front for the physics world of the current World, looked up again on each call. Without a
 * current World, setters do nothing and queries give default or empty results, so callers need no
 * check of their own.
 */
#include "engine/physics/physics.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace hw {
namespace {
PhysicsWorld* Current() { return World::Current() ? &PhysicsWorld::Of(*World::Current()) : nullptr; }
}  // namespace

Vec3 Physics::gravity() {
  PhysicsWorld* pw = Current();
  return pw ? pw->gravity : Vec3{0.0f, -9.81f, 0.0f};
}

void Physics::set_gravity(Vec3 g) {
  // A NaN or infinite gravity is ignored and the old value stays; otherwise it would make the
  // velocity of each body using gravity non-finite.
  if (PhysicsWorld* pw = Current(); pw && g.IsFinite()) pw->gravity = g;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* pw = Current()) pw->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* pw = Current();
  return pw && pw->GetIgnoreLayerCollision(a, b);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask, bool includeTriggers) {
  std::vector<Collider*> out;
  if (PhysicsWorld* pw = Current()) pw->OverlapSphere(center, radius, layerMask, includeTriggers, out);
  return out;
}

int Physics::OverlapSphereNonAlloc(Vec3 center, float radius, Collider** results, int capacity, std::uint32_t layerMask,
                                   bool includeTriggers) {
  PhysicsWorld* pw = Current();
  // Entries of results past the returned count should not be read.
  return pw ? pw->OverlapSphere(center, radius, layerMask, includeTriggers, results, capacity) : 0;
}

}  // namespace hw
