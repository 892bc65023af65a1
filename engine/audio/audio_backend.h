#pragma once
// The output side of the audio system: a set of voices, each playing one clip.
// AudioSource drives voices; the backends are OpenAL (a real device or a loopback
// device rendering into memory) and a silent one used when no device opens.
#include <memory>

#include "engine/audio/audio_clip.h"

namespace hw {

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // True when voices are actually mixed to an output.
  virtual bool Audible() const = 0;

  // A free voice id (>= 0), or -1 when the device has no more.
  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;

  // Stops the voice, gives it the clip and starts it at offsetSeconds.
  virtual void Start(int voice, const AudioClipPtr& clip, float offsetSeconds) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetGain(int voice, float gain) = 0;
  virtual void SetPitch(int voice, float pitch) = 0;
  virtual void SetLoop(int voice, bool loop) = 0;

  virtual VoiceState State(int voice) const = 0;
  // Position in the voice's clip in seconds; 0 when stopped.
  virtual float Offset(int voice) const = 0;
  virtual void SetOffset(int voice, float seconds) = 0;

  // Once per frame with the real (unscaled) frame time.
  virtual void Update(float unscaledDt) { (void)unscaledDt; }
};

}  // namespace hw
