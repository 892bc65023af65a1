#pragma once
// Moves its object diagonally (up and to the right) at a constant speed on game
// time: a craft flying across a menu background.
#include "engine/core/component.h"

namespace hw {

class PlayerShopMove : public Component {
 public:
  float speed = 5.0f;
  void Update() override;
};

}  // namespace hw
