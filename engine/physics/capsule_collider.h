#pragma once
#include "engine/physics/collider.h"

namespace hw {

// A segment along a local axis (direction 0 = X, 1 = Y, 2 = Z) swept by a sphere.
// height is the full length including the caps; it never gets shorter than two radii.
// The radius scales with the larger of the two other axes' scale.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  Shape ComputeShape() const override;
};

}  // namespace hw
