/*
 * A box turned with its object; size holds full edge lengths before scaling.
 */
#pragma once
#include "engine/physics/collider.h"

namespace hw {

class BoxCollider final : public Collider {
 public:
  Vec3 size{1, 1, 1};
  Shape ComputeShape() const override;
};

}  // namespace hw
