#pragma once
// Physics settings and queries of the current world.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace hw {

class Collider;

class Physics {
 public:
  static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

  static Vec3 gravity();
  static void set_gravity(Vec3 g);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // Every enabled collider touching the sphere, in a stable order.
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask = AllLayers,
                                              bool includeTriggers = true);
  // Fills results (up to capacity) and returns how many it wrote.
  static int OverlapSphereNonAlloc(Vec3 center, float radius, Collider** results, int capacity,
                                   std::uint32_t layerMask = AllLayers, bool includeTriggers = true);
};

}  // namespace hw
