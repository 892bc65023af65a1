#pragma once
// Every press of a button below this object is heard and felt: the press sound
// and a short punch of the button's scale, on real time (paused and result
// screens run at time scale 0). Buttons are watched through the engine's press
// notice, so buttons bound later, or rebound by code, are covered too.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hw {

class Button;
class RingSfxController;

class ButtonFeel : public Component {
 public:
  Ref<RingSfxController> sfx;
  Vec3 punch{0.14f, 0.14f, 0.0f};
  float punchSeconds = 0.22f;

  void OnEnable() override;
  void OnDisable() override;

  int Presses() const { return presses_; }

 private:
  void OnPressed(Button& button);
  int presses_ = 0;
};

}  // namespace hw
