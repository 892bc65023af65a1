#pragma once
// Captions for the sounds that carry meaning (the revival countdown's ticks, the
// combo start, the checkpoint), for players who cannot hear them: a line of text
// on a dark band at the bottom of the screen, in the player's language, shown for
// a second of real time and faded out. It builds its own overlay canvas, so any
// play scene can have one: AddTo puts one in the active scene when the player
// asks for sound cues to be shown.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/sound_cues.h"

namespace hw {

class CanvasGroup;
class Text;

class SoundCueCaptions : public Component {
 public:
  static constexpr float kShowSeconds = 0.8f;  // fully shown
  static constexpr float kFadeSeconds = 0.4f;  // then fading out

  Ref<CanvasGroup> group;
  Ref<Text> label;

  // One in the active scene (none when one is there already); returns it.
  static SoundCueCaptions* AddTo();
  // The word shown for a cue.
  static int WordOf(sound_cues::Cue cue);

  void Show(sound_cues::Cue cue);
  // The caption's opacity now (0 when nothing is shown).
  float Alpha() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float shownAt_ = -1.0f;  // unscaled time of the last cue
};

}  // namespace hw
