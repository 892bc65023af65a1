#pragma once
// An audio source on a scene object ("AudioSource" in scene files). Scene
// fields: clip, volume, pitch, loop, playOnAwake, spatialBlend, output (a group
// name of the mixer) and mixer (the name of a mixer asset; empty means "Main",
// see MixerLibrary). Enabling plays the clip when
// playOnAwake is set; disabling stops it.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace hw {

class AudioSourceComponent : public Component {
 public:
  bool playOnAwake = true;
  AudioMixerPtr mixer;

  AudioSourceComponent() = default;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  AudioClipPtr clip() const { return source_.Clip(); }
  void SetClip(AudioClipPtr clip) { source_.SetClip(std::move(clip)); }
  float volume() const { return source_.Volume(); }
  void SetVolume(float v) { source_.SetVolume(v); }
  float pitch() const { return source_.Pitch(); }
  void SetPitch(float p) { source_.SetPitch(p); }
  bool loop() const { return source_.Loop(); }
  void SetLoop(bool l) { source_.SetLoop(l); }
  float spatialBlend() const { return source_.SpatialBlend(); }
  void SetSpatialBlend(float b) { source_.SetSpatialBlend(b); }
  float time() const { return source_.Time(); }
  void SetTime(float seconds) { source_.SetTime(seconds); }

  // The group name as written in the scene; routed when the component wakes.
  std::string output() const { return outputName_; }
  void SetOutput(std::string name);
  const AudioMixerGroupPtr& outputAudioMixerGroup() const { return source_.OutputAudioMixerGroup(); }
  void SetOutputAudioMixerGroup(AudioMixerGroupPtr group) { source_.SetOutputAudioMixerGroup(std::move(group)); }

  void Play() { source_.Play(); }
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f) { source_.PlayOneShot(clip, volumeScale); }
  void Stop() { source_.Stop(); }
  void Pause() { source_.Pause(); }
  void UnPause() { source_.UnPause(); }
  bool isPlaying() const { return source_.IsPlaying(); }

  AudioSource& source() { return source_; }
  const AudioSource& source() const { return source_; }

 private:
  void ResolveOutput();

  AudioSource source_;
  std::string outputName_;
};

}  // namespace hw
