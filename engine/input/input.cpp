#include "engine/input/input.h"

#include "engine/core/world.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace hw {
namespace {

struct NamedKey {
  KeyCode key;
  const char* name;
};

// Searched from the top in both directions, by name in KeyFromName and by key in KeyName. A new
// KeyCode needs a row here, otherwise scripts can't name it and KeyName returns an empty string
// for it.
constexpr NamedKey kNames[] = {
    {KeyCode::A, "A"}, {KeyCode::B, "B"}, {KeyCode::C, "C"}, {KeyCode::D, "D"}, {KeyCode::E, "E"},
    {KeyCode::F, "F"}, {KeyCode::G, "G"}, {KeyCode::H, "H"}, {KeyCode::I, "I"}, {KeyCode::J, "J"},
    {KeyCode::K, "K"}, {KeyCode::L, "L"}, {KeyCode::M, "M"}, {KeyCode::N, "N"}, {KeyCode::O, "O"},
    {KeyCode::P, "P"}, {KeyCode::Q, "Q"}, {KeyCode::R, "R"}, {KeyCode::S, "S"}, {KeyCode::T, "T"},
    {KeyCode::U, "U"}, {KeyCode::V, "V"}, {KeyCode::W, "W"}, {KeyCode::X, "X"}, {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Alpha0, "0"}, {KeyCode::Alpha1, "1"}, {KeyCode::Alpha2, "2"}, {KeyCode::Alpha3, "3"},
    {KeyCode::Alpha4, "4"}, {KeyCode::Alpha5, "5"}, {KeyCode::Alpha6, "6"}, {KeyCode::Alpha7, "7"},
    {KeyCode::Alpha8, "8"}, {KeyCode::Alpha9, "9"},
    {KeyCode::Space, "Space"}, {KeyCode::Return, "Return"}, {KeyCode::Escape, "Escape"},
    {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"},
    {KeyCode::Up, "Up"}, {KeyCode::Down, "Down"}, {KeyCode::Left, "Left"}, {KeyCode::Right, "Right"},
    {KeyCode::LeftShift, "Left Shift"}, {KeyCode::RightShift, "Right Shift"},
    {KeyCode::LeftControl, "Left Ctrl"}, {KeyCode::RightControl, "Right Ctrl"},
    {KeyCode::LeftAlt, "Left Alt"}, {KeyCode::RightAlt, "Right Alt"},
    {KeyCode::F1, "F1"}, {KeyCode::F2, "F2"}, {KeyCode::F3, "F3"}, {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"}, {KeyCode::F6, "F6"}, {KeyCode::F7, "F7"}, {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"}, {KeyCode::F10, "F10"}, {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"},
    {KeyCode::JoystickButton0, "Joystick Button 0"}, {KeyCode::JoystickButton1, "Joystick Button 1"},
    {KeyCode::JoystickButton2, "Joystick Button 2"}, {KeyCode::JoystickButton3, "Joystick Button 3"},
    {KeyCode::JoystickButton4, "Joystick Button 4"}, {KeyCode::JoystickButton5, "Joystick Button 5"},
    {KeyCode::JoystickButton6, "Joystick Button 6"}, {KeyCode::JoystickButton7, "Joystick Button 7"},
};

// Sizes are compared first, so a prefix never matches. The casts to unsigned char matter because
// std::tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Table names are tried before the aliases, so an alias can't hide a real key name. An empty name
// matches nothing and gives None.
KeyCode KeyFromName(std::string_view name) {
  for (const auto& n : kNames)
    if (EqualsNoCase(name, n.name)) return n.key;
  // A few common aliases.
  if (EqualsNoCase(name, "Enter")) return KeyCode::Return;
  if (EqualsNoCase(name, "Esc")) return KeyCode::Escape;
  // Names that don't give a side, such as "Shift", "Ctrl" or "Alt", mean the left key.
  if (EqualsNoCase(name, "LeftShift") || EqualsNoCase(name, "Shift")) return KeyCode::LeftShift;
  if (EqualsNoCase(name, "LeftCtrl") || EqualsNoCase(name, "Ctrl") || EqualsNoCase(name, "Control")) return KeyCode::LeftControl;
  if (EqualsNoCase(name, "LeftAlt") || EqualsNoCase(name, "Alt")) return KeyCode::LeftAlt;
  return KeyCode::None;
}

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed. None has no row and gives "".
const char* KeyName(KeyCode key) {
  for (const auto& n : kNames)
    if (n.key == key) return n.name;
  return "";
}

void InputState::BeginFrame() {
  std::memset(down_, 0, sizeof down_);
  std::memset(up_, 0, sizeof up_);
  primaryDown_ = primaryUp_ = false;
  focusLost_ = false;
}

void InputState::FocusLost() {
  Heard(InputEvent::Kind::FocusLost);
  focusLost_ = true;
  hasFocus_ = false;
}

void InputState::FocusGained() {
  Heard(InputEvent::Kind::FocusGained);
  hasFocus_ = true;
}

void InputState::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::KeyDown: KeyDown(e.key); break;
    case K::KeyUp: KeyUp(e.key); break;
    case K::PointerMove: PointerMove(e.x, e.y); break;
    case K::PointerDown: PointerDown(e.x, e.y); break;
    case K::PointerUp: PointerUp(e.x, e.y); break;
    case K::TouchDown: TouchDown(e.id, e.x, e.y); break;
    case K::TouchUp: TouchUp(e.id, e.x, e.y); break;
    case K::TouchMove: TouchMove(e.id, e.x, e.y); break;
    case K::ControllerAdded: ControllerAdded(static_cast<std::int32_t>(e.id), "Controller"); break;
    case K::ControllerRemoved: ControllerRemoved(static_cast<std::int32_t>(e.id)); break;
    case K::ControllerButtonDown: ControllerButton(static_cast<std::int32_t>(e.id), true); break;
    case K::ControllerButtonUp: ControllerButton(static_cast<std::int32_t>(e.id), false); break;
    case K::ReleaseAll: ReleaseAll(); break;
    case K::FocusLost: FocusLost(); break;
    case K::FocusGained: FocusGained(); break;
    case K::Count: break;
  }
}

void InputState::KeyDown(KeyCode key, bool isRepeat) {
  int k = static_cast<int>(key);
  if (k <= 0 || k >= kKeys || isRepeat || held_[k]) return;
  Heard(InputEvent::Kind::KeyDown, key);
  held_[k] = true;
  down_[k] = true;
  hasFocus_ = true;
  // A controller's buttons come as keys too; ControllerButton says whose they are.
  if (key < KeyCode::JoystickButton0 || key > KeyCode::JoystickButton7) lastDevice_ = InputDevice::KeyboardMouse;
}

void InputState::KeyUp(KeyCode key) {
  int k = static_cast<int>(key);
  if (k <= 0 || k >= kKeys || !held_[k]) return;
  Heard(InputEvent::Kind::KeyUp, key);
  held_[k] = false;
  up_[k] = true;
}

void InputState::PointerMove(float x, float y) {
  if (pointer_.x == x && pointer_.y == y) return;
  Heard(InputEvent::Kind::PointerMove, KeyCode::None, 0, x, y);
  pointer_ = {x, y};
}

void InputState::PointerDown(float x, float y) {
  Heard(InputEvent::Kind::PointerDown, KeyCode::None, 0, x, y);
  pointer_ = {x, y};
  mouseHeld_ = true;
  hasFocus_ = true;
  lastDevice_ = InputDevice::KeyboardMouse;
  PrimaryChanged();
}

void InputState::PointerUp(float x, float y) {
  Heard(InputEvent::Kind::PointerUp, KeyCode::None, 0, x, y);
  pointer_ = {x, y};
  mouseHeld_ = false;
  PrimaryChanged();
}

void InputState::TouchDown(std::int64_t id, float x, float y) {
  Heard(InputEvent::Kind::TouchDown, KeyCode::None, id, x, y);
  hasFocus_ = true;
  for (auto& t : touches_)
    if (t.id == id) { t.pos = {x, y}; return; }
  touches_.push_back({id, {x, y}});
  pointer_ = {x, y};
  lastDevice_ = InputDevice::Touch;
  PrimaryChanged();
}

void InputState::TouchUp(std::int64_t id, float x, float y) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  if (it == touches_.end()) return;
  Heard(InputEvent::Kind::TouchUp, KeyCode::None, id, x, y);
  touches_.erase(it);
  pointer_ = {x, y};
  PrimaryChanged();
}

void InputState::TouchMove(std::int64_t id, float x, float y) {
  Heard(InputEvent::Kind::TouchMove, KeyCode::None, id, x, y);
  for (auto& t : touches_)
    if (t.id == id) t.pos = {x, y};
  pointer_ = {x, y};
}

// Callers must update mouseHeld_ or touches_ first, as the new state is worked out from them.
// Edges appear only when the combined state flips: with the mouse held, a finger going down raises
// no second down edge, and releasing the mouse raises no up edge until that finger lifts too.
void InputState::PrimaryChanged() {
  bool now = mouseHeld_ || !touches_.empty();
  if (now && !primaryHeld_) primaryDown_ = true;
  if (!now && primaryHeld_) primaryUp_ = true;
  primaryHeld_ = now;
}

void InputState::ControllerAdded(std::int32_t instanceId, std::string name) {
  Heard(InputEvent::Kind::ControllerAdded, KeyCode::None, instanceId);
  for (auto& c : controllers_)
    if (c.id == instanceId) { c.name = std::move(name); return; }
  controllers_.push_back({instanceId, std::move(name)});
}

void InputState::ControllerRemoved(std::int32_t instanceId) {
  Heard(InputEvent::Kind::ControllerRemoved, KeyCode::None, instanceId);
  controllers_.erase(std::remove_if(controllers_.begin(), controllers_.end(),
                                    [instanceId](const Controller& c) { return c.id == instanceId; }),
                     controllers_.end());
}

void InputState::ControllerButton(std::int32_t instanceId, bool down) {
  Heard(down ? InputEvent::Kind::ControllerButtonDown : InputEvent::Kind::ControllerButtonUp, KeyCode::None,
        instanceId);
  for (auto& c : controllers_)
    if (c.id == instanceId) {
      c.held = down ? c.held + 1 : (c.held > 0 ? c.held - 1 : 0);
      if (down) lastDevice_ = InputDevice::Controller;
      return;
    }
}

bool InputState::ControllerHeld(int index) const {
  return index >= 0 && index < static_cast<int>(controllers_.size()) && controllers_[static_cast<size_t>(index)].held > 0;
}

void InputState::ReleaseAll() {
  Heard(InputEvent::Kind::ReleaseAll);
  inner_ = true;
  for (auto& c : controllers_) c.held = 0;
  for (int k = 1; k < kKeys; ++k)
    if (held_[k]) KeyUp(static_cast<KeyCode>(k));
  mouseHeld_ = false;
  touches_.clear();
  PrimaryChanged();
  hasFocus_ = true;
  inner_ = false;
}

bool InputState::GetKey(KeyCode key) const {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeys && held_[k];
}
bool InputState::GetKeyDown(KeyCode key) const {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeys && down_[k];
}
bool InputState::GetKeyUp(KeyCode key) const {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeys && up_[k];
}

// Loops over keys start at 1 because slot 0 belongs to None, which KeyDown never sets.
bool InputState::AnyKey() const {
  if (primaryHeld_) return true;
  for (int k = 1; k < kKeys; ++k)
    if (held_[k]) return true;
  return false;
}

// Reads the edges, not the held flags, so a key tapped and released within the same frame still
// counts.
bool InputState::AnyKeyDown() const {
  if (primaryDown_) return true;
  for (int k = 1; k < kKeys; ++k)
    if (down_[k]) return true;
  return false;
}

// Buttons other than 0 always read as not pressed, since only the primary button is tracked.
bool InputState::GetMouseButton(int button) const { return button == 0 ? primaryHeld_ : false; }
bool InputState::GetMouseButtonDown(int button) const { return button == 0 ? primaryDown_ : false; }
bool InputState::GetMouseButtonUp(int button) const { return button == 0 ? primaryUp_ : false; }

std::vector<std::string> InputState::GetJoystickNames() const {
  std::vector<std::string> names;
  names.reserve(controllers_.size());
  for (const auto& c : controllers_) names.push_back(c.name);
  return names;
}

namespace {
InputState* g_gameState = nullptr;
}  // namespace

InputState& Input::Live() {
  static InputState state;
  // Each frame starts by clearing the edges of the one before.
  static const bool hooked = (World::AddFrameStartHandler([] {
                                Input::Live().BeginFrame();
                                if (g_gameState) g_gameState->BeginFrame();
                              }),
                              true);
  (void)hooked;
  return state;
}

InputState& Input::State() {
  InputState& live = Live();
  return g_gameState ? *g_gameState : live;
}

void Input::SetGameState(InputState* state) {
  Live();  // the frame-start handler is in place first
  g_gameState = state == &Live() ? nullptr : state;
}

std::vector<InputEvent> InputState::StartEvents() const {
  using K = InputEvent::Kind;
  std::vector<InputEvent> out;
  for (const Controller& c : controllers_) {
    out.push_back({K::ControllerAdded, KeyCode::None, c.id});
    for (int i = 0; i < c.held; ++i) out.push_back({K::ControllerButtonDown, KeyCode::None, c.id});
  }
  for (int k = 1; k < kKeys; ++k)
    if (held_[k]) out.push_back({K::KeyDown, static_cast<KeyCode>(k)});
  for (const Touch& t : touches_) out.push_back({K::TouchDown, KeyCode::None, t.id, t.pos.x, t.pos.y});
  if (mouseHeld_) out.push_back({K::PointerDown, KeyCode::None, 0, pointer_.x, pointer_.y});
  out.push_back({K::PointerMove, KeyCode::None, 0, pointer_.x, pointer_.y});
  if (!hasFocus_) out.push_back({K::FocusLost});
  return out;
}

void InputState::CopyStateFrom(const InputState& other) {
  if (&other == this) return;
  Listener keep = std::move(listener_);
  *this = other;
  listener_ = std::move(keep);
  inner_ = false;
}

}  // namespace hw
