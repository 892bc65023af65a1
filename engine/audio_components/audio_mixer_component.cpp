/*
 * Wraps one default mixer, created with the component, and forwards group and parameter calls to
 * it.
 */
#include "engine/audio_components/audio_mixer_component.h"

namespace hw {

AudioMixerComponent::AudioMixerComponent() : mixer_(AudioMixer::CreateDefault()) {}

AudioMixerGroupPtr AudioMixerComponent::FindGroup(std::string_view name) const {
  // An empty name means no group, so the mixer is not asked.
  return name.empty() ? nullptr : mixer_->FindGroup(name);
}

bool AudioMixerComponent::SetFloat(std::string_view param, float decibels) { return mixer_->SetFloat(param, decibels); }

bool AudioMixerComponent::GetFloat(std::string_view param, float& decibels) const {
  return mixer_->GetFloat(param, decibels);
}

}  // namespace hw
