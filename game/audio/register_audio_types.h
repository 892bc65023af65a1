#pragma once

namespace hw {

// Registers the audio components scene files use: "AudioSource",
// "SoundManager" and "RingSfxController". Safe to call more than once.
void RegisterAudioTypes();

}  // namespace hw
