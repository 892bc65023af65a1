/*
 * Turns the stored assist preferences into one Settings value and puts it in force. Apply runs the
 * chain: Read fetches and checks the values, KeyConflict compares the three key uses, Rebind edits
 * a copy of the default bindings, and the engine gets bindings, world-time factor and text size
 * before Use publishes the result. Settings and version live in function-local statics that Use
 * writes and Current and Version hand out. Key work starts from the default bindings, not from
 * those bound at the moment, so an earlier remap never carries over into the next Apply.
 */
#include "game/core/assist_settings.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_text.h"
#include "game/core/pref_keys.h"

namespace hw::assist {
namespace {

Settings& State() {
  static Settings s;
  return s;
}

int& VersionCount() {
  static int v = 0;
  return v;
}

void Warn(std::string_view key, const std::string& what) { Log::Warning("[Assist] " + std::string(key) + " " + what); }

// The choice nearest to v (the lower one on a tie).
template <std::size_t N>
int Nearest(const int (&choices)[N], int v) {
  int best = choices[0];
  // The strict < keeps the earlier choice on a tie, so the lower one wins only while the array
  // ascends: 55 stays at 50, not 60. The long long difference cannot overflow for a stored value
  // near the int limits.
  for (int c : choices)
    if (std::llabs(static_cast<long long>(c) - v) < std::llabs(static_cast<long long>(best) - v)) best = c;
  return best;
}

// def is returned unchecked when the key is absent, so it must itself be a choice. A stored text
// size of 130 gives 125 with a warning; the store is not corrected here, so the warning returns
// while the value stays.
template <std::size_t N>
int ReadChoice(const char* key, const int (&choices)[N], int def) {
  if (!Prefs::HasKey(key)) return def;
  const int v = Prefs::GetInt(key, def);
  const int c = Nearest(choices, v);
  if (c != v) Warn(key, std::to_string(v) + " is no choice: " + std::to_string(c) + " is used");
  return c;
}

bool ReadSwitch(const char* key) {
  if (!Prefs::HasKey(key)) return false;
  const int v = Prefs::GetInt(key, 0);
  if (v == 0 || v == 1) return v == 1;
  Warn(key, std::to_string(v) + " is neither 0 nor 1: off");
  return false;
}

InputMode ReadMode(const std::string& key) {
  if (!Prefs::HasKey(key)) return InputMode::Hold;
  const int v = Prefs::GetInt(key, 0);
  // The range test has to come before the cast, and its upper bound must move when InputMode gains
  // a value.
  if (v >= 0 && v <= 2) return static_cast<InputMode>(v);
  Warn(key, std::to_string(v) + " is no input mode (0 hold, 1 toggle, 2 any key): hold");
  return InputMode::Hold;
}

KeyCode ReadKey(const std::string& key) {
  if (!Prefs::HasKey(key)) return KeyCode::None;
  const std::string name = Prefs::GetString(key, "");
  const KeyCode k = KeyFromName(name);
  // None comes back both for an absent key and for an unknown name, so callers treat the two
  // alike; only the unknown name warns.
  if (k == KeyCode::None) Warn(key, "\"" + name + "\" names no key: the key as shipped is used");
  return k;
}

Action ActionOf(KeyUse use) {
  switch (use) {
    case KeyUse::Climb2: return Action::HoldPlayer2;
    case KeyUse::Pause: return Action::Pause;
    case KeyUse::Climb1: break;
  }
  return Action::HoldPlayer1;
}

const char* UseName(KeyUse use) {
  switch (use) {
    case KeyUse::Climb2: return "player 2's climb key";
    case KeyUse::Pause: return "the pause key";
    case KeyUse::Climb1: break;
  }
  return "player 1's climb key";
}

// Keyboard keys only: a controller's buttons keep their uses whatever the keys are.
bool OnKeyboard(KeyCode k) { return k != KeyCode::None && k < KeyCode::JoystickButton0; }

// Replaces the action's keyboard keys with a single one; its other bindings, such as controller
// buttons, stay in the table.
void Rebind(std::vector<ActionBinding>& table, Action a, KeyCode key) {
  if (key == KeyCode::None) return;
  // The new key takes the place of the first key it replaces (it is the action's first key).
  auto shipped = [a](const ActionBinding& b) { return b.action == a && b.source == kFromKeys && OnKeyboard(b.key); };
  // Kept as an index because the erase below invalidates iterators. Nothing before the first match
  // is erased, so the index still marks the same place afterwards; with no match it equals the
  // table's size and the new binding goes to the end.
  const auto at = std::find_if(table.begin(), table.end(), shipped) - table.begin();
  std::erase_if(table, shipped);
  table.insert(table.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(table.size())),
               {a, kFromKeys, key, 0});
}

// Compares field by field, so a field added to Settings has to be added here too, or Apply logs
// nothing when it alone differs.
bool IsDefault(const Settings& s) {
  const Settings d;
  return s.gameSpeedPercent == d.gameSpeedPercent && s.inputMode[0] == d.inputMode[0] &&
         s.inputMode[1] == d.inputMode[1] && s.climbKey[0] == d.climbKey[0] && s.climbKey[1] == d.climbKey[1] &&
         s.pauseKey == d.pauseKey && s.reduceMotion == d.reduceMotion && s.reduceFlashing == d.reduceFlashing &&
         s.highContrast == d.highContrast && s.textSizePercent == d.textSizePercent &&
         s.soundCuesShown == d.soundCuesShown;
}

std::string Describe(const Settings& s) {
  auto key = [](KeyCode k) { return k == KeyCode::None ? std::string("as shipped") : std::string(KeyName(k)); };
  return "[Assist] game speed " + std::to_string(s.gameSpeedPercent) + " %, input " + InputModeName(s.inputMode[0]) +
         " / " + InputModeName(s.inputMode[1]) + ", climb keys " + key(s.climbKey[0]) + " / " + key(s.climbKey[1]) +
         ", pause key " + key(s.pauseKey) + ", reduce motion " + (s.reduceMotion ? "on" : "off") +
         ", reduce flashing " + (s.reduceFlashing ? "on" : "off") + ", high contrast " +
         (s.highContrast ? "on" : "off") + ", text " + std::to_string(s.textSizePercent) + " %, sound cues shown " +
         (s.soundCuesShown ? "on" : "off");
}

}  // namespace

const char* InputModeName(InputMode m) {
  switch (m) {
    case InputMode::Toggle: return "toggle";
    case InputMode::AnyKey: return "any key";
    case InputMode::Hold: break;
  }
  return "hold";
}

const Settings& Current() { return State(); }
int Version() { return VersionCount(); }
void Use(const Settings& s) {
  State() = s;
  // Counts even when s equals the settings already in force: a new version means "put in force",
  // not "changed".
  ++VersionCount();
}

Settings Read() {
  Settings s;
  s.gameSpeedPercent = ReadChoice(keys::kAssistGameSpeed, kGameSpeedChoices, 100);
  // Players are 1 and 2 in the key names but 0 and 1 in the arrays.
  for (int p = 1; p <= 2; ++p) {
    s.inputMode[p - 1] = ReadMode(keys::AssistInputMode(p));
    s.climbKey[p - 1] = ReadKey(keys::AssistClimbKey(p));
  }
  s.pauseKey = ReadKey(keys::kAssistPauseKey);
  s.reduceMotion = ReadSwitch(keys::kAssistReduceMotion);
  s.reduceFlashing = ReadSwitch(keys::kAssistReduceFlashing);
  s.highContrast = ReadSwitch(keys::kAssistHighContrast);
  s.textSizePercent = ReadChoice(keys::kAssistTextSize, kTextSizeChoices, 100);
  s.soundCuesShown = ReadSwitch(keys::kAssistSoundCues);
  return s;
}

// Must pick bindings by the same test as Rebind; otherwise the clash check would judge other keys
// than the ones Rebind replaces.
std::vector<KeyCode> KeysOf(KeyUse use, KeyCode remapped) {
  if (remapped != KeyCode::None) return {remapped};
  std::vector<KeyCode> out;
  for (const ActionBinding& b : Actions::DefaultBindings())
    if (b.action == ActionOf(use) && b.source == kFromKeys && OnKeyboard(b.key)) out.push_back(b.key);
  return out;
}

std::optional<KeyClash> FindKeyClash(KeyCode climb1, KeyCode climb2, KeyCode pause) {
  const KeyCode remapped[kKeyUseCount] = {climb1, climb2, pause};
  std::vector<KeyCode> keys[kKeyUseCount];
  for (int u = 0; u < kKeyUseCount; ++u) keys[u] = KeysOf(static_cast<KeyUse>(u), remapped[u]);
  // j starts above i, so each pair is compared once and first precedes second. With the same key
  // for both climbs, the result names Climb1 and Climb2 before the pause key is looked at.
  for (int i = 0; i < kKeyUseCount; ++i)
    for (int j = i + 1; j < kKeyUseCount; ++j)
      for (KeyCode a : keys[i])
        for (KeyCode b : keys[j])
          if (a == b) return KeyClash{a, static_cast<KeyUse>(i), static_cast<KeyUse>(j)};
  return std::nullopt;
}

std::optional<std::string> KeyConflict(KeyCode climb1, KeyCode climb2, KeyCode pause) {
  const std::optional<KeyClash> c = FindKeyClash(climb1, climb2, pause);
  if (!c) return std::nullopt;
  return std::string(KeyName(c->key)) + " cannot be both " + UseName(c->first) + " and " + UseName(c->second);
}

void Apply(bool playScene) {
  Settings s = Read();
  std::vector<ActionBinding> table = Actions::DefaultBindings();
  if (auto conflict = KeyConflict(s.climbKey[0], s.climbKey[1], s.pauseKey)) {
    Log::Error("[Assist] " + *conflict + ": the keys stay as shipped");
    // One clash drops all three remaps, since a remapped key may collide with a shipped key of
    // another use. Clearing them in s makes the Rebind calls do nothing and keeps Current() in
    // line with what is bound.
    s.climbKey[0] = s.climbKey[1] = s.pauseKey = KeyCode::None;
  }
  Rebind(table, Action::HoldPlayer1, s.climbKey[0]);
  Rebind(table, Action::HoldPlayer2, s.climbKey[1]);
  Rebind(table, Action::Pause, s.pauseKey);
  Actions::SetBindings(std::move(table));
  // Only the factor depends on the scene; s keeps the chosen speed. At 70 percent a play scene
  // gets 0.7 and a menu 1.
  Time::setWorldTimeFactor(playScene ? s.GameSpeedFactor() : 1.0f);
  Text::SetSizeFactor(s.TextScale());
  if (!IsDefault(s)) Log::Info(Describe(s));
  // Published last, so the bindings, time factor and text size are already set when Version()
  // changes.
  Use(s);
}

}  // namespace hw::assist
