#pragma once
#include "engine/physics/collider.h"

namespace hw {

// Scaled by the largest of the three lossy scale components.
class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
  Shape ComputeShape() const override;
};

}  // namespace hw
