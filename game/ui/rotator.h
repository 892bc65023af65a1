#pragma once
// Spins its object about the chosen axes of its own space, speed degrees per
// second; a reverse flag turns the other way (both flags of one axis cancel).
#include "engine/core/component.h"

namespace hw {

class Rotator : public Component {
 public:
  float speed = 0.0f;
  bool ForwardX = false;
  bool ForwardY = false;
  bool ForwardZ = false;
  bool ReverseX = false;
  bool ReverseY = false;
  bool ReverseZ = false;

  void Update() override;
};

}  // namespace hw
