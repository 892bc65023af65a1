#pragma once
// Moves its object along X with a target (by default the main camera), keeping
// the height and depth it started at: backgrounds that travel with the view.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hw {

class Transform;

class CameraFollowX : public Component {
 public:
  Ref<Transform> target;
  float offsetX = 0.0f;
  Vec3 initialPosition{};

  void Start() override;
  void Update() override;
};

}  // namespace hw
