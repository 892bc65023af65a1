#pragma once
// Voices on OpenAL Soft: either an output device (the system's default or one by
// name) or a loopback device that mixes only when asked and hands the samples
// back, which is how tests and benchmarks listen to the output.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace hw {

class OpenAlBackend final : public AudioBackend {
 public:
  // refreshHz sets the mixing period (sampleRate / refreshHz frames per update);
  // a high rate keeps the output buffer short. Empty deviceName = default device.
  // Returns null with a reason in *error when the device or context cannot be made.
  static std::unique_ptr<OpenAlBackend> OpenDevice(const std::string& deviceName, int sampleRate, int refreshHz,
                                                   std::string* error);
  // Stereo 32-bit float output at sampleRate, mixed by Render.
  static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate, std::string* error);

  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  bool Audible() const override { return true; }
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

  bool IsLoopback() const { return loopback_; }
  // Loopback only: mixes `frames` stereo frames (2 * frames floats) into out.
  // Returns false on a device that is not a loopback device.
  bool Render(float* out, int frames);

  int SampleRate() const { return sampleRate_; }
  int RefreshHz() const { return refreshHz_; }
  // Frames mixed per device update (one period).
  int UpdateFrames() const { return refreshHz_ > 0 ? sampleRate_ / refreshHz_ : 0; }
  const std::string& DeviceName() const { return deviceName_; }

 private:
  OpenAlBackend() = default;
  bool MakeContext(const int* attributes, std::string* error);
  unsigned BufferFor(const AudioClipPtr& clip);
  unsigned SourceOf(int voice) const;

  struct Voice {
    unsigned source = 0;  // 0 = free slot
    AudioClipPtr clip;    // keeps the attached buffer's clip alive
  };
  struct Buffer {
    std::uint64_t clipId = 0;
    std::weak_ptr<const AudioClip> clip;
    unsigned buffer = 0;
  };

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  void* renderFn_ = nullptr; // alcRenderSamplesSOFT
  bool loopback_ = false;
  int sampleRate_ = 0;
  int refreshHz_ = 0;
  std::string deviceName_;
  std::vector<Voice> voices_;
  std::vector<Buffer> buffers_;
};

}  // namespace hw
