#pragma once
// The mixer as a scene object: Master with Music and SFX under it, their levels
// exposed as "MasterVol", "MusicVol" and "SfxVol" (dB). Sources and the music
// manager reach it by reference, or as the first one in the loaded scenes.
#include <string_view>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace hw {

class AudioMixerComponent : public Component {
 public:
  AudioMixerComponent();

  const AudioMixerPtr& mixer() const { return mixer_; }
  AudioMixerGroupPtr FindGroup(std::string_view name) const;
  // Exposed parameters in dB; false for a name that is not exposed.
  bool SetFloat(std::string_view param, float decibels);
  bool GetFloat(std::string_view param, float& decibels) const;

 private:
  AudioMixerPtr mixer_;
};

}  // namespace hw
