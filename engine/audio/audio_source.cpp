/*
 * Plays a clip through one long-lived main voice and overlapping one-shots through voices of their
 * own, all created by the current audio system's backend. Setters store their value and, where it
 * affects sound already playing, pass it on to the voices held. The system calls Refresh to pick
 * up mixer changes and reclaim finished one-shots, and ForgetVoices before its backend goes away.
 * Voice numbers mean something only to the backend that issued them, and a negative main voice
 * means none is held.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace hw {

AudioSource::AudioSource() {
  oneShots_.reserve(kMaxOneShots);
  AudioSystem::Register(this);
}

AudioSource::~AudioSource() {
  AudioSystem::Unregister(this);
  // Current rather than Get, so that destroying a source after shutdown does not create a new
  // silent system.
  if (AudioSystem* system = AudioSystem::Current()) {
    AudioBackend& backend = system->Backend();
    if (mainVoice_ >= 0) backend.DestroyVoice(mainVoice_);
    for (const OneShot& s : oneShots_) backend.DestroyVoice(s.voice);
  }
}

void AudioSource::ForgetVoices() {
  mainVoice_ = -1;
  oneShots_.clear();
  paused_ = false;
  // Heard gains are never negative, so -1 matches none of them and the next Refresh applies the
  // gain again.
  appliedGain_ = -1.0f;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again neither interrupts it nor loses a start time already set.
  if (clip == clip_) return;
  if (mainVoice_ >= 0) AudioSystem::Get().Backend().Stop(mainVoice_);
  clip_ = std::move(clip);
  startTime_ = 0.0f;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? Clamp01(volume) : 0.0f;
  ApplyGains(HeardGain());
}

void AudioSource::SetPitch(float pitch) {
  if (!std::isfinite(pitch)) return;
  pitch_ = pitch;
  // Without voices there is nothing to update, and calling Get here could create a silent system
  // just for storing a value.
  if (mainVoice_ < 0 && oneShots_.empty()) return;
  AudioBackend& backend = AudioSystem::Get().Backend();
  if (mainVoice_ >= 0) backend.SetPitch(mainVoice_, pitch_);
  for (const OneShot& s : oneShots_) backend.SetPitch(s.voice, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (mainVoice_ >= 0) AudioSystem::Get().Backend().SetLoop(mainVoice_, loop_);
}

void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = std::isfinite(blend) ? Clamp01(blend) : 0.0f; }

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroupPtr group) {
  output_ = std::move(group);
  ApplyGains(HeardGain());
}

float AudioSource::HeardGain() const { return volume_ * (output_ ? output_->EffectiveLinear() : 1.0f); }

void AudioSource::ApplyGains(float heard) {
  appliedGain_ = heard;
  if (mainVoice_ < 0 && oneShots_.empty()) return;
  AudioBackend& backend = AudioSystem::Get().Backend();
  if (mainVoice_ >= 0) backend.SetGain(mainVoice_, heard);
  // Each one-shot keeps its own scale: a heard gain of 0.5 with a scale of 0.5 plays at 0.25.
  for (const OneShot& s : oneShots_) backend.SetGain(s.voice, heard * s.scale);
}

void AudioSource::Play() {
  if (!clip_) return;
  AudioSystem& system = AudioSystem::Get();
  AudioBackend& backend = system.Backend();
  // The main voice is acquired once and kept through Stop, so later plays reuse it. If none is
  // available the call gives up and a later Play tries again.
  if (mainVoice_ < 0) mainVoice_ = system.AcquireVoice();
  if (mainVoice_ < 0) return;
  const float heard = HeardGain();
  // Loop, pitch and gain go in before Start, so the first samples already sound with the current
  // settings.
  backend.SetLoop(mainVoice_, loop_);
  backend.SetPitch(mainVoice_, pitch_);
  backend.SetGain(mainVoice_, heard);
  appliedGain_ = heard;
  backend.Start(mainVoice_, clip_, startTime_);
  startTime_ = 0.0f;
  // Play ends the pause for the whole source. Held one-shots must resume here, since UnPause does
  // nothing once paused_ is false.
  if (paused_) {
    paused_ = false;
    for (const OneShot& s : oneShots_) backend.Resume(s.voice);
  }
}

void AudioSource::ReclaimOneShots() {
  if (oneShots_.empty()) return;
  AudioBackend& backend = AudioSystem::Get().Backend();
  auto done = [&](const OneShot& s) {
    if (backend.State(s.voice) != VoiceState::Stopped) return false;
    backend.DestroyVoice(s.voice);
    return true;
  };
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), done), oneShots_.end());
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) return;
  AudioSystem& system = AudioSystem::Get();
  AudioBackend& backend = system.Backend();
  // Finished one-shots are removed before the limit is checked, so they neither count towards it
  // nor cause a sounding one to be cut.
  ReclaimOneShots();
  OneShot shot;
  shot.scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  if (static_cast<int>(oneShots_.size()) >= kMaxOneShots) {
    // Cut the oldest and reuse its voice.
    shot.voice = oneShots_.front().voice;
    backend.Stop(shot.voice);
    oneShots_.erase(oneShots_.begin());
  } else {
    shot.voice = system.AcquireVoice();
    if (shot.voice < 0) return;
  }
  backend.SetLoop(shot.voice, false);
  backend.SetPitch(shot.voice, pitch_);
  backend.SetGain(shot.voice, HeardGain() * shot.scale);
  backend.Start(shot.voice, clip, 0.0f);
  oneShots_.push_back(shot);
}

void AudioSource::Pause() {
  if (AudioSystem::Current() == nullptr) return;
  AudioBackend& backend = AudioSystem::Get().Backend();
  // With nothing active the source does not enter the paused state, so IsPaused stays false.
  if (!MainActive() && ActiveOneShots() == 0) return;
  paused_ = true;
  if (mainVoice_ >= 0) backend.Pause(mainVoice_);
  for (const OneShot& s : oneShots_) backend.Pause(s.voice);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  AudioBackend& backend = AudioSystem::Get().Backend();
  if (mainVoice_ >= 0) backend.Resume(mainVoice_);
  for (const OneShot& s : oneShots_) backend.Resume(s.voice);
}

void AudioSource::Stop() {
  paused_ = false;
  startTime_ = 0.0f;
  if (mainVoice_ < 0 && oneShots_.empty()) return;
  AudioBackend& backend = AudioSystem::Get().Backend();
  if (mainVoice_ >= 0) backend.Stop(mainVoice_);
  // One-shot voices go back to the backend, while the main voice is only stopped and stays with
  // the source.
  for (const OneShot& s : oneShots_) backend.DestroyVoice(s.voice);
  oneShots_.clear();
}

bool AudioSource::MainActive() const {
  if (mainVoice_ < 0 || !AudioSystem::Current()) return false;
  return AudioSystem::Current()->Backend().State(mainVoice_) != VoiceState::Stopped;
}

bool AudioSource::IsPlaying() const {
  AudioSystem* system = AudioSystem::Current();
  if (!system) return false;
  AudioBackend& backend = system->Backend();
  if (mainVoice_ >= 0 && backend.State(mainVoice_) == VoiceState::Playing) return true;
  for (const OneShot& s : oneShots_)
    if (backend.State(s.voice) == VoiceState::Playing) return true;
  return false;
}

int AudioSource::ActiveOneShots() const {
  AudioSystem* system = AudioSystem::Current();
  if (!system) return 0;
  int n = 0;
  for (const OneShot& s : oneShots_)
    if (system->Backend().State(s.voice) != VoiceState::Stopped) ++n;
  return n;
}

float AudioSource::Time() const {
  // A paused clip still counts as active, so its position comes from the backend; startTime_
  // answers only when the clip is stopped.
  if (MainActive()) return AudioSystem::Current()->Backend().Offset(mainVoice_);
  return startTime_;
}

void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  // With a 2-second clip, 5 becomes 2. Without a clip there is no upper limit yet.
  if (clip_) seconds = std::min(seconds, clip_->LengthSeconds());
  if (MainActive()) AudioSystem::Current()->Backend().SetOffset(mainVoice_, seconds);
  else startTime_ = seconds;
}

void AudioSource::Refresh() {
  const float heard = HeardGain();
  // Volume and group setters apply their gain at once; this comparison catches level changes made
  // in the mixer itself.
  if (heard != appliedGain_) ApplyGains(heard);
  // Finished one-shots give their voices back; paused ones keep theirs.
  if (!paused_) ReclaimOneShots();
}

}  // namespace hw
