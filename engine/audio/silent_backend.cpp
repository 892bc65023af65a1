/*
 * Imitates playback with bookkeeping alone. The control calls change a slot in voices_, and time
 * passes only in Update, so a playing voice never reaches its end unless Update keeps being
 * called. Get returns null for unknown and freed handles, which makes commands do nothing and
 * queries answer stopped or zero.
 */
#include "engine/audio/silent_backend.h"

#include <cmath>

namespace hw {

SilentBackend::Voice* SilentBackend::Get(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return nullptr;
  return &voices_[voice];
}
const SilentBackend::Voice* SilentBackend::Get(int voice) const {
  return const_cast<SilentBackend*>(this)->Get(voice);
}

int SilentBackend::CreateVoice() {
  if (voices_.capacity() == 0) voices_.reserve(64);
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    if (!voices_[i].used) {
      // A reused slot starts from the defaults, so pitch and loop do not leak from its last user.
      voices_[i] = Voice{};
      voices_[i].used = true;
      return static_cast<int>(i);
    }
  }
  voices_.push_back(Voice{});
  voices_.back().used = true;
  return static_cast<int>(voices_.size() - 1);
}

void SilentBackend::DestroyVoice(int voice) {
  if (Voice* v = Get(voice)) *v = Voice{};
}

void SilentBackend::Start(int voice, const AudioClipPtr& clip, float offsetSeconds) {
  Voice* v = Get(voice);
  if (!v) return;
  v->clip = clip;
  v->offset = 0.0f;
  v->state = clip ? VoiceState::Playing : VoiceState::Stopped;
  // Must follow the clip assignment, since SetOffset needs the clip's length to limit the offset.
  if (clip) SetOffset(voice, offsetSeconds);
}

void SilentBackend::Pause(int voice) {
  if (Voice* v = Get(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}
void SilentBackend::Resume(int voice) {
  if (Voice* v = Get(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}
void SilentBackend::Stop(int voice) {
  if (Voice* v = Get(voice)) {
    v->state = VoiceState::Stopped;
    v->offset = 0.0f;
  }
}
// Gain does not affect timing, so it is not kept.
void SilentBackend::SetGain(int, float) {}
void SilentBackend::SetPitch(int voice, float pitch) {
  if (Voice* v = Get(voice)) v->pitch = pitch;
}
void SilentBackend::SetLoop(int voice, bool loop) {
  if (Voice* v = Get(voice)) v->loop = loop;
}
VoiceState SilentBackend::State(int voice) const {
  const Voice* v = Get(voice);
  return v ? v->state : VoiceState::Stopped;
}
float SilentBackend::Offset(int voice) const {
  const Voice* v = Get(voice);
  return v && v->state != VoiceState::Stopped ? v->offset : 0.0f;
}
void SilentBackend::SetOffset(int voice, float seconds) {
  Voice* v = Get(voice);
  if (!v || !v->clip) return;
  const float length = v->clip->LengthSeconds();
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  // An offset equal to the length is allowed; with a positive pitch the next Update ends or wraps
  // the voice.
  v->offset = seconds < length ? seconds : length;
}

void SilentBackend::Update(float unscaledDt) {
  // Written as a negation so that NaN is rejected along with zero and negative times.
  if (!(unscaledDt > 0.0f)) return;
  for (Voice& v : voices_) {
    if (!v.used || v.state != VoiceState::Playing || !v.clip) continue;
    const float length = v.clip->LengthSeconds();
    v.offset += unscaledDt * v.pitch;
    if (v.offset >= length) {
      // The overshoot carries into the next round: a 2 s clip at 1.9 s advanced by 0.3 s lands at
      // 0.2 s. A zero-length clip stops instead, as fmod by zero gives NaN.
      if (v.loop && length > 0.0f) {
        v.offset = std::fmod(v.offset, length);
      } else {
        v.state = VoiceState::Stopped;
        v.offset = 0.0f;
      }
    }
  }
}

}  // namespace hw
