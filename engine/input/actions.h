#pragma once
// What the game asks of its players: actions, not keys. Each action is bound to
// keys, the primary pointer (mouse button or a touch) and game controllers in one
// table; game code asks whether an action is held or went down this frame, and
// remapping (an assist setting, a later options screen) changes the table only.
//
// The table is per process, like the input state it reads. Sources can be
// narrowed per question: in the two-player scene the pointer presses a half of
// the screen instead of holding a craft, so the craft asks for keys and
// controllers only.
#include <cstdint>
#include <vector>

#include "engine/input/input.h"

namespace hw {

enum class Action : int {
  HoldPlayer1,  // climb, the first craft (and the craft of one-craft scenes)
  HoldPlayer2,  // climb, the second craft
  Pause,        // pause and resume a run
  Revive,       // take the revival offer
  Confirm,      // press the focused button
  Back,         // leave the panel
  NavigateUp,
  NavigateDown,
  NavigateLeft,
  NavigateRight,
  NavigateNext,     // the next button in order
  NavigateReverse,  // held: NavigateNext goes to the previous one instead
  Count
};

// Where a binding's input comes from, as a mask so questions can narrow them.
enum ActionSource : unsigned {
  kFromKeys = 1u << 0,
  kFromPointer = 1u << 1,
  kFromControllers = 1u << 2,
  kFromAnything = kFromKeys | kFromPointer | kFromControllers,
};

struct ActionBinding {
  Action action = Action::Count;
  ActionSource source = kFromKeys;
  KeyCode key = KeyCode::None;  // kFromKeys (controller buttons count as keys too)
  int controller = 0;           // kFromControllers: any button of the index-th connected one
};

class Actions {
 public:
  // The table as shipped: Space, W and the pointer (and the first controller) hold
  // player 1; Up (and the second controller) player 2; Escape, P or a controller's
  // Start pause; Space
  // revives; arrows and Tab (Shift reversing it) move the focus; Return or
  // controller button A confirm; Escape or button B go back.
  static const std::vector<ActionBinding>& DefaultBindings();
  static const std::vector<ActionBinding>& Bindings();
  static void SetBindings(std::vector<ActionBinding> bindings);
  static void ResetBindings();

  // The action is held now / went down this frame, from any of the given sources.
  static bool Held(Action a, unsigned sources = kFromAnything);
  static bool Pressed(Action a, unsigned sources = kFromAnything);
  // The first key bound to the action (KeyCode::None when none is), for code that
  // presses it on a player's behalf.
  static KeyCode FirstKey(Action a);
};

}  // namespace hw
