#include "game/ui/ui_shortcuts.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace hw {

void UIShortcuts::Update() {
  if (!isActiveAndEnabled()) return;
  if (Time::timeScale() == 0.0f && !workWhenPaused) return;
  if (ignoreWhenGamepadPresent && !Input::GetJoystickNames().empty()) return;
  if (bindings.empty()) return;

  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  const bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
  const bool alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);

  // Index loop: a bound call may add or remove bindings.
  for (size_t i = 0; i < bindings.size(); ++i) {
    const KeyBinding& b = bindings[i];
    if (b.key == KeyCode::None || !Input::GetKeyDown(b.key)) continue;
    if (b.requireShift && !shift) continue;
    if (b.requireCtrl && !ctrl) continue;
    if (b.requireAlt && !alt) continue;
    CallList calls = b.onPressed;  // a copy survives the binding being changed by its own call
    calls.Invoke();
  }
}

}  // namespace hw
