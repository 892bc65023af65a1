#pragma once
// A hint that shows what to press on the device the player uses: the objects for
// a touch screen, for a keyboard and mouse, or for a game controller. The device
// is the one the last press came from; before any press it is a touch screen when
// the platform reports one (known from the first frame), else the keyboard.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace hw {

class DeviceHint : public Component {
 public:
  std::vector<Ref<GameObject>> touchObjects;
  std::vector<Ref<GameObject>> pointerObjects;  // keyboard and mouse
  std::vector<Ref<GameObject>> controllerObjects;

  void OnEnable() override;
  void Update() override;

  // The device hints are shown for now.
  static InputDevice HintDevice();
  InputDevice Shown() const { return shown_; }

 private:
  void Show(InputDevice device);
  InputDevice shown_ = InputDevice::None;
};

}  // namespace hw
