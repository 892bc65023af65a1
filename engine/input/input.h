#pragma once
// What the game asks of input: keys held / went down / went up this frame, any
// key, the primary pointer button (touches count as the primary button), the
// pointer position and the connected game controllers.
//
// Backends (the SDL window, the scripted source, tests) feed an InputState; the
// frame loop calls BeginFrame() before polling so "this frame" edges reset.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace hw {

enum class KeyCode : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab,
  Up, Down, Left, Right,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // Game controller buttons count as keys.
  JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3,
  JoystickButton4, JoystickButton5, JoystickButton6, JoystickButton7,
  Count
};

// Key names as SDL spells them ("Space", "W", "Up", "Escape", "Return", "Left Shift", "1").
// Lookup is case-insensitive; unknown names give KeyCode::None.
KeyCode KeyFromName(std::string_view name);
const char* KeyName(KeyCode key);

// One event as an InputState took it (what a recording of a run keeps): the
// backend call and its arguments. Key repeats are not events.
struct InputEvent {
  enum class Kind : std::uint8_t {
    KeyDown,
    KeyUp,
    PointerMove,
    PointerDown,
    PointerUp,
    TouchDown,
    TouchUp,
    TouchMove,
    ControllerAdded,
    ControllerRemoved,
    ControllerButtonDown,
    ControllerButtonUp,
    ReleaseAll,
    FocusLost,
    FocusGained,
    Count
  };
  Kind kind = Kind::KeyDown;
  KeyCode key = KeyCode::None;  // KeyDown, KeyUp
  std::int64_t id = 0;          // the touch or the controller
  float x = 0, y = 0;           // pointer and touch events
};
// The kind of device a press last came from: hints that show what to press follow it.
enum class InputDevice { None, KeyboardMouse, Touch, Controller };

class InputState {
 public:
  // Hears every event, in order, as it is taken (before it changes the state).
  // Events made inside another (ReleaseAll's key releases) are not heard on
  // their own. One listener at a time; empty: none.
  using Listener = std::function<void(const InputEvent&)>;
  void SetListener(Listener listener) { listener_ = std::move(listener); }
  // Takes a recorded event the way its backend call did.
  void Apply(const InputEvent& e);
  // The events that bring a fresh state to this one, edges aside: connected
  // controllers and their held buttons, held keys, the held button, touches and
  // where the pointer is (what a run starts with).
  std::vector<InputEvent> StartEvents() const;
  // Becomes a copy of `other`'s state; keeps its own listener.
  void CopyStateFrom(const InputState& other);

  // Start of a frame: clears the went-down / went-up edges of the last frame.
  void BeginFrame();

  // Backend events. Repeats of a held key are ignored.
  void KeyDown(KeyCode key, bool isRepeat = false);
  void KeyUp(KeyCode key);
  void PointerMove(float x, float y);
  void PointerDown(float x, float y);
  void PointerUp(float x, float y);
  void TouchDown(std::int64_t id, float x, float y);
  void TouchUp(std::int64_t id, float x, float y);
  void TouchMove(std::int64_t id, float x, float y);
  void ControllerAdded(std::int32_t instanceId, std::string name);
  void ControllerRemoved(std::int32_t instanceId);
  // A button of one controller went down or up (it also goes through KeyDown/KeyUp).
  void ControllerButton(std::int32_t instanceId, bool down);
  // Everything released (window lost focus, scene reset in tests); the focus
  // counts as there until the next FocusLost.
  void ReleaseAll();
  // The window lost the focus or was minimised (reported for this frame only, and
  // held by HasFocus until the focus comes back).
  void FocusLost();
  // The window has the focus again (or is shown again). A key, button or touch
  // going down also counts: only a window with the focus gets them.
  void FocusGained();

  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool AnyKey() const;      // any key or the primary button held
  bool AnyKeyDown() const;  // any key or the primary button went down this frame
  // Button 0 is the primary button (mouse left, or any touch).
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 MousePosition() const { return pointer_; }  // window pixels, y down
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Where the i-th finger down now is (window pixels, y down), 0 <= i < TouchCount().
  Vec2 TouchPosition(int i) const { return touches_[static_cast<size_t>(i)].pos; }
  std::vector<std::string> GetJoystickNames() const;
  // Whether any button is held on the index-th connected controller (0: the first
  // connected), so two players can each have their own.
  bool ControllerHeld(int index) const;
  // True in the frame after the window lost the focus or was minimised.
  bool FocusLostThisFrame() const { return focusLost_; }
  // False from a focus loss until the focus comes back: the player is away.
  bool HasFocus() const { return hasFocus_; }
  // Where the last press came from (None before the first); kept across ReleaseAll.
  InputDevice LastDevice() const { return lastDevice_; }
  void ResetLastDevice() { lastDevice_ = InputDevice::None; }

 private:
  void PrimaryChanged();
  void Heard(InputEvent::Kind kind, KeyCode key = KeyCode::None, std::int64_t id = 0, float x = 0, float y = 0) {
    if (listener_ && !inner_) listener_(InputEvent{kind, key, id, x, y});
  }

  Listener listener_;
  bool inner_ = false;  // inside ReleaseAll

  static constexpr int kKeys = static_cast<int>(KeyCode::Count);
  bool held_[kKeys] = {};
  bool down_[kKeys] = {};
  bool up_[kKeys] = {};
  bool mouseHeld_ = false;
  bool primaryHeld_ = false;
  bool primaryDown_ = false;
  bool primaryUp_ = false;
  bool focusLost_ = false;
  bool hasFocus_ = true;
  InputDevice lastDevice_ = InputDevice::None;
  Vec2 pointer_{};
  struct Touch { std::int64_t id; Vec2 pos; };
  std::vector<Touch> touches_;
  struct Controller { std::int32_t id; std::string name; int held = 0; };
  std::vector<Controller> controllers_;
};

// The process-wide input the game reads (components call Input::GetKey etc.).
// Backends feed Live(); the game reads State(), which is Live() unless another
// state is put in its place (a watched replay's recorded input).
class Input {
 public:
  static InputState& State();
  static InputState& Live();
  // The state the game reads from now on (nullptr: Live() again). Both have their
  // edges cleared at each frame's start. The state must outlive its use.
  static void SetGameState(InputState* state);
  static bool GetKey(KeyCode k) { return State().GetKey(k); }
  static bool GetKeyDown(KeyCode k) { return State().GetKeyDown(k); }
  static bool GetKeyUp(KeyCode k) { return State().GetKeyUp(k); }
  static bool AnyKey() { return State().AnyKey(); }
  static bool AnyKeyDown() { return State().AnyKeyDown(); }
  static bool GetMouseButton(int b) { return State().GetMouseButton(b); }
  static bool GetMouseButtonDown(int b) { return State().GetMouseButtonDown(b); }
  static bool GetMouseButtonUp(int b) { return State().GetMouseButtonUp(b); }
  static Vec2 MousePosition() { return State().MousePosition(); }
  static int TouchCount() { return State().TouchCount(); }
  static Vec2 TouchPosition(int i) { return State().TouchPosition(i); }
  static std::vector<std::string> GetJoystickNames() { return State().GetJoystickNames(); }
  static bool FocusLostThisFrame() { return State().FocusLostThisFrame(); }
  static bool HasFocus() { return State().HasFocus(); }
  static bool ControllerHeld(int index) { return State().ControllerHeld(index); }
  static InputDevice LastDevice() { return State().LastDevice(); }
};

}  // namespace hw
