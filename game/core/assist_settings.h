#pragma once
// The assist and accessibility settings: a slower game, climbing by toggle or by
// any key, remapped keys, calmer motion and flashing, high contrast, bigger text
// and sound cues shown on screen. Each lives under a key of its own (pref_keys.h);
// with every key absent the game is exactly the one without them: Current() then
// holds the defaults, nothing logs, and the world-time factor stays 1.
//
// The settings are read from the store at every scene load (Apply), so a change
// made in the menu holds in the next scene. A stored value that is no choice is
// read as the nearest choice (game speed, text size) or as the default (input
// mode, the switches, a key name nobody knows), with one warning naming the key.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace hw::assist {

enum class InputMode : int {
  Hold = 0,    // climb while the key is held (as shipped)
  Toggle = 1,  // one press starts climbing, the next stops
  AnyKey = 2,  // every key, mouse button, touch and controller button holds
};

// "hold", "toggle" or "any key".
const char* InputModeName(InputMode m);

// The choices the settings panel offers.
inline constexpr int kGameSpeedChoices[] = {50, 60, 70, 80, 90, 100};
inline constexpr int kTextSizeChoices[] = {100, 125, 150};

struct Settings {
  int gameSpeedPercent = 100;
  InputMode inputMode[2] = {InputMode::Hold, InputMode::Hold};  // player 1, player 2
  // Remapped keys: KeyCode::None keeps the keys as shipped (Space and W with the
  // pointer for player 1, Up for player 2; Escape and P pause).
  KeyCode climbKey[2] = {KeyCode::None, KeyCode::None};
  KeyCode pauseKey = KeyCode::None;
  bool reduceMotion = false;
  bool reduceFlashing = false;
  bool highContrast = false;
  int textSizePercent = 100;
  bool soundCuesShown = false;

  // Game speed as a factor on scaled time (0.5 .. 1).
  float GameSpeedFactor() const { return static_cast<float>(gameSpeedPercent) / 100.0f; }
  float TextScale() const { return static_cast<float>(textSizePercent) / 100.0f; }
  // player is 1 or 2; anything else reads player 1's.
  InputMode ModeOf(int player) const { return inputMode[player == 2 ? 1 : 0]; }
};

// The settings in force (the defaults until Apply or Use).
const Settings& Current();
// Counts up each time settings are put in force (Apply, Use): what follows them
// while a scene runs (the high-contrast look) compares it with the one it used.
int Version();
// Puts settings in force without the store (tests, tools flying levels).
void Use(const Settings& s);

// Reads the store, checking each value (warnings as above).
Settings Read();

// The three remappable uses of keys, in this order everywhere.
enum class KeyUse : int { Climb1 = 0, Climb2 = 1, Pause = 2 };
inline constexpr int kKeyUseCount = 3;
// The keyboard keys a use has: the remapped one, or those shipped when `remapped`
// is None (a controller's buttons are not remapped and keep their uses).
std::vector<KeyCode> KeysOf(KeyUse use, KeyCode remapped);

// Two uses that would share a key: `first` comes before `second` in KeyUse order.
struct KeyClash {
  KeyCode key = KeyCode::None;
  KeyUse first = KeyUse::Climb1;
  KeyUse second = KeyUse::Pause;
};
// The first clash among the climb keys of player 1 and 2 and the pause key (as
// remapped, or as shipped where not), or nothing when all three can hold.
std::optional<KeyClash> FindKeyClash(KeyCode climb1, KeyCode climb2, KeyCode pause);
// The same as a sentence for the log, naming the key and both uses.
std::optional<std::string> KeyConflict(KeyCode climb1, KeyCode climb2, KeyCode pause);

// At a scene load: reads the store into Current(), binds the remapped keys (a
// conflicting remap is refused with an error line and the shipped keys stay), and
// sets the world-time factor to the game speed in play scenes and to 1 elsewhere
// (menus keep their pace). playScene: the active scene is one a craft flies in.
void Apply(bool playScene);

}  // namespace hw::assist
