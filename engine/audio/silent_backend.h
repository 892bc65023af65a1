#pragma once
// Voices without an output: used when no device can be opened, so the game runs
// on without sound. Voices keep their state and advance their position with the
// frame time (pitch included), and a voice that is not looping stops at the end
// of its clip, so code that waits for a sound to finish still sees it finish.
#include <vector>

#include "engine/audio/audio_backend.h"

namespace hw {

class SilentBackend final : public AudioBackend {
 public:
  bool Audible() const override { return false; }
  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void Start(int voice, const AudioClipPtr& clip, float offsetSeconds) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void Stop(int voice) override;
  void SetGain(int voice, float gain) override;
  void SetPitch(int voice, float pitch) override;
  void SetLoop(int voice, bool loop) override;
  VoiceState State(int voice) const override;
  float Offset(int voice) const override;
  void SetOffset(int voice, float seconds) override;
  void Update(float unscaledDt) override;

 private:
  struct Voice {
    bool used = false;
    VoiceState state = VoiceState::Stopped;
    AudioClipPtr clip;
    float offset = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
  };
  Voice* Get(int voice);
  const Voice* Get(int voice) const;
  std::vector<Voice> voices_;
};

}  // namespace hw
