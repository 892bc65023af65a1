/*
 * Keeps a mixer's groups in one flat list, with the tree held only in parent pointers, and reduces
 * a group's chain of decibel levels to one linear gain. Exposed parameters are a second list that
 * ties a name to a shared group, so SetFloat and GetFloat end at that group's own volume. Level
 * changes are not pushed to sounds: EffectiveLinear walks the chain afresh on each call.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include "engine/audio/decibels.h"
#include "engine/core/log.h"

namespace hw {

void AudioMixerGroup::SetVolumeDb(float db) {
  // NaN fails the comparison and lands on the floor, as negative infinity does; positive infinity
  // becomes +20.
  if (!std::isfinite(db)) db = db > 0.0f ? kMaxDecibels : kMinDecibels;
  volumeDb_ = db < kMinDecibels ? kMinDecibels : (db > kMaxDecibels ? kMaxDecibels : db);
}

float AudioMixerGroup::EffectiveLinear() const {
  float gain = 1.0f;
  // A group at -6 dB under a root at -20 dB gives about 0.501 x 0.1 = 0.05. One level at -80 makes
  // the whole product 0.
  for (const AudioMixerGroup* g = this; g; g = g->parent_.get()) gain *= DecibelsToLinear(g->volumeDb_);
  return gain;
}

AudioMixer::AudioMixer(std::string rootName) {
  // The root has to stay first in the list, because Root() returns the front element.
  groups_.push_back(std::make_shared<AudioMixerGroup>(std::move(rootName), nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault() {
  auto mixer = std::make_shared<AudioMixer>("Master");
  mixer->AddGroup("Music");
  mixer->AddGroup("SFX");
  mixer->ExposeVolume("MasterVol", "Master");
  mixer->ExposeVolume("MusicVol", "Music");
  mixer->ExposeVolume("SfxVol", "SFX");
  return mixer;
}

AudioMixerGroupPtr AudioMixer::AddGroup(const std::string& name, std::string_view parentName) {
  if (FindGroup(name)) {
    Log::Warning("[Audio] Mixer group '" + name + "' already exists");
    return nullptr;
  }
  AudioMixerGroupPtr parent = parentName.empty() ? Root() : FindGroup(parentName);
  if (!parent) {
    Log::Warning("[Audio] Mixer group '" + name + "': unknown parent '" + std::string(parentName) + "'");
    return nullptr;
  }
  groups_.push_back(std::make_shared<AudioMixerGroup>(name, parent));
  return groups_.back();
}

AudioMixerGroupPtr AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g->Name() == name) return g;
  return nullptr;
}

bool AudioMixer::ExposeVolume(const std::string& param, std::string_view groupName) {
  auto group = FindGroup(groupName);
  if (!group || param.empty() || FindExposed(param)) return false;
  exposed_.push_back({param, std::move(group)});
  return true;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view param) const {
  for (const auto& e : exposed_)
    if (e.param == param) return &e;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view param, float decibels) {
  const Exposed* e = FindExposed(param);
  if (!e) return false;
  e->group->SetVolumeDb(decibels);
  return true;
}

bool AudioMixer::GetFloat(std::string_view param, float& decibels) const {
  const Exposed* e = FindExposed(param);
  if (!e) return false;
  decibels = e->group->VolumeDb();
  return true;
}

}  // namespace hw
