#pragma once
// The assist settings panel: game speed, each player's input mode and climb key,
// the pause key, reduce motion, reduce flashing, high contrast, sound cues shown
// and text size. It opens over the settings panel in the menu and over the pause
// menu in a play scene; Close shows again the panel it was opened from.
//
// Every choice is written to the store at once (the keys of assist_settings.h) and
// put in force with assist::Apply, so the panel itself, the paused run and the
// next scene all follow it. The component sits on an object that stays active
// (buttons call it while the panel is hidden); `panel` is what it shows and hides.
//
// A key is remapped by pressing its button and then the new key: while the panel
// waits, the menu navigator is held (the arrows, Return and Escape are keys like
// any other), Escape, a controller button or a pointer press cancels, and a key
// another use already has is refused with a message on the panel naming the key
// and that use; the keys stay as they were.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/ui_text.h"
#include "game/core/assist_settings.h"

namespace hw {

class MenuNavigator;

class AssistPanel : public Component {
 public:
  Ref<GameObject> panel;
  // Hidden while the panel is open and shown again when it closes (the settings
  // panel or the pause menu); optional.
  Ref<GameObject> returnTo;
  // Held while a key is awaited; optional.
  Ref<MenuNavigator> navigator;
  // The scene is one a craft flies in (the game speed applies at once).
  bool playScene = false;

  // The marks of the chosen options (shown for the choice in force), in the order
  // of assist::kGameSpeedChoices and kTextSizeChoices.
  std::vector<Ref<GameObject>> gameSpeedMarks;
  std::vector<Ref<GameObject>> textSizeMarks;
  // Player 1 and 2: the input mode's label, the climb key's label.
  std::vector<Ref<Text>> inputModeLabels;
  std::vector<Ref<Text>> climbKeyLabels;
  Ref<Text> pauseKeyLabel;
  // The ticks of the four switches.
  Ref<GameObject> reduceMotionMark, reduceFlashingMark, highContrastMark, soundCuesMark;
  // One line under the keys: what to press now, or why a key was refused.
  Ref<Text> message;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void Open();
  void Close();
  void SetGameSpeed(int percent);
  void SetTextSize(int percent);
  // player 1 or 2: hold -> toggle -> any key -> hold.
  void CycleInputMode(int player);
  // 1 and 2: that player's climb key; 3: the pause key.
  void CaptureKey(int which);
  void CancelCapture();
  void DefaultKeys();
  void ToggleReduceMotion();
  void ToggleReduceFlashing();
  void ToggleHighContrast();
  void ToggleSoundCues();

  // The panel has the keys: it is open, or it closed during this frame (the
  // Escape that closed it must not also resume the paused run).
  bool HoldsKeys() const;
  bool IsCapturing() const { return capturing_ >= 0; }
  // What CaptureKey was given for the key awaited (1..3), or 0.
  int Capturing() const { return capturing_ + 1; }
  // Takes `key` for the use awaited (what a key press does while capturing);
  // false when it was refused, with the reason on the message line.
  bool Assign(KeyCode key);
  // Shows the settings in force.
  void Refresh();

 private:
  void Commit();
  // Stores the switch under `key` turned the other way from `now`.
  void Flip(const char* key, bool now);
  void SetMessage(int wordId);
  void EndCapture();
  int capturing_ = -1;  // an assist::KeyUse, or -1
  int captureStartFrame_ = -1;
  int heldNavigatorUntil_ = -1;  // the navigator comes back after this frame
  int closedFrame_ = -1;
};

}  // namespace hw
