#pragma once

namespace hw {

// Registers "AudioSource" and "AudioMixer" with their scene fields. Safe to
// call more than once.
void RegisterAudioComponentTypes();

}  // namespace hw
