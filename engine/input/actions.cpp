#include "engine/input/actions.h"

namespace hw {
namespace {

std::vector<ActionBinding>& Table() {
  static std::vector<ActionBinding> table = Actions::DefaultBindings();
  return table;
}

ActionBinding Key(Action a, KeyCode k) { return {a, kFromKeys, k, 0}; }

bool Reads(const ActionBinding& b, bool pressed) {
  const InputState& in = Input::State();
  switch (b.source) {
    case kFromKeys: return pressed ? in.GetKeyDown(b.key) : in.GetKey(b.key);
    case kFromPointer: return pressed ? in.GetMouseButtonDown(0) : in.GetMouseButton(0);
    case kFromControllers: return !pressed && in.ControllerHeld(b.controller);
    default: return false;
  }
}

bool Ask(Action a, unsigned sources, bool pressed) {
  for (const ActionBinding& b : Table())
    if (b.action == a && (b.source & sources) && Reads(b, pressed)) return true;
  return false;
}

}  // namespace

const std::vector<ActionBinding>& Actions::DefaultBindings() {
  static const std::vector<ActionBinding> defaults = {
      Key(Action::HoldPlayer1, KeyCode::Space),
      Key(Action::HoldPlayer1, KeyCode::W),
      {Action::HoldPlayer1, kFromPointer, KeyCode::None, 0},
      {Action::HoldPlayer1, kFromControllers, KeyCode::None, 0},
      Key(Action::HoldPlayer2, KeyCode::Up),
      {Action::HoldPlayer2, kFromControllers, KeyCode::None, 1},
      Key(Action::Pause, KeyCode::Escape),
      Key(Action::Pause, KeyCode::P),
      Key(Action::Pause, KeyCode::JoystickButton7),  // a controller's Start
      Key(Action::Revive, KeyCode::Space),
      Key(Action::Confirm, KeyCode::Return),
      Key(Action::Confirm, KeyCode::JoystickButton0),
      Key(Action::Back, KeyCode::Escape),
      Key(Action::Back, KeyCode::JoystickButton1),
      Key(Action::NavigateUp, KeyCode::Up),
      Key(Action::NavigateDown, KeyCode::Down),
      Key(Action::NavigateLeft, KeyCode::Left),
      Key(Action::NavigateRight, KeyCode::Right),
      Key(Action::NavigateNext, KeyCode::Tab),
      Key(Action::NavigateReverse, KeyCode::LeftShift),
      Key(Action::NavigateReverse, KeyCode::RightShift),
  };
  return defaults;
}

const std::vector<ActionBinding>& Actions::Bindings() { return Table(); }
void Actions::SetBindings(std::vector<ActionBinding> bindings) { Table() = std::move(bindings); }
void Actions::ResetBindings() { Table() = DefaultBindings(); }

bool Actions::Held(Action a, unsigned sources) { return Ask(a, sources, false); }
bool Actions::Pressed(Action a, unsigned sources) { return Ask(a, sources, true); }

KeyCode Actions::FirstKey(Action a) {
  for (const ActionBinding& b : Table())
    if (b.action == a && b.source == kFromKeys) return b.key;
  return KeyCode::None;
}

}  // namespace hw
