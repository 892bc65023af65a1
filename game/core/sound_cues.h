#pragma once
// Sounds that carry meaning, announced for anyone who cannot hear them: the sound
// effects raise a cue when they play, and the captions on screen (shown when the
// player asks for them) listen. A cue with no listener is nothing.
#include <functional>

namespace hw::sound_cues {

enum class Cue {
  CountdownTick,  // a second of the revival offer's countdown
  ComboStart,     // five rings in a row: the combo is on
  Checkpoint,     // a checkpoint was passed
};

// One listener at a time (the scene's captions); an empty function removes it.
void SetListener(std::function<void(Cue)> listener);
void Raise(Cue cue);

}  // namespace hw::sound_cues
