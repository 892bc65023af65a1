#pragma once

namespace hw {

// Registers "AudioSource" with its scene fields (mixers are assets, see
// MixerLibrary). Safe to
// call more than once.
void RegisterAudioComponentTypes();

}  // namespace hw
