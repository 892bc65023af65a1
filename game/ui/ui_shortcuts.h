#pragma once
// Keyboard keys that trigger panel actions: each binding names a key, the
// modifiers it needs (extra ones do not block it) and the calls to make.
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/scene/registry.h"

namespace hw {

struct KeyBinding {
  KeyCode key = KeyCode::None;
  bool requireShift = false;
  bool requireCtrl = false;
  bool requireAlt = false;
  CallList onPressed;
};

class UIShortcuts : public Component {
 public:
  std::vector<KeyBinding> bindings;
  bool ignoreWhenGamepadPresent = false;
  bool workWhenPaused = true;

  void Update() override;
};

}  // namespace hw
