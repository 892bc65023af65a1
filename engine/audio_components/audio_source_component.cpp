/*
 * Ties an AudioSource to the component's life cycle and routes it to a mixer group by name.
 * SetOutput stores the name, and ResolveOutput looks it up on waking or, after that, at once.
 */
#include "engine/audio_components/audio_source_component.h"

#include "engine/audio_components/mixer_library.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hw {

void AudioSourceComponent::Awake() { ResolveOutput(); }

void AudioSourceComponent::OnEnable() {
  if (playOnAwake && source_.Clip()) source_.Play();
}

void AudioSourceComponent::OnDisable() { source_.Stop(); }

void AudioSourceComponent::SetOutput(std::string name) {
  outputName_ = std::move(name);
  // Before waking the mixer reference may not be filled yet; Awake routes then.
  if (awakeCalled()) ResolveOutput();
}

void AudioSourceComponent::ResolveOutput() {
  if (outputName_.empty()) return;
  AudioMixerPtr m = mixer ? mixer : MixerLibrary::Load(MixerLibrary::kDefaultName);
  AudioMixerGroupPtr group = m ? m->FindGroup(outputName_) : nullptr;
  // A mixer that fails to load and an unknown group end the same way: a warning, and no exception.
  if (!group) {
    Log::Warning("AudioSource on " + name() + ": no mixer group \"" + outputName_ + "\"; playing unrouted");
    return;
  }
  source_.SetOutputAudioMixerGroup(std::move(group));
}

}  // namespace hw
