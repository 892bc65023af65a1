#pragma once
// A decoded sound: interleaved signed 16-bit samples, mono or stereo, at one rate.
// Clips are immutable once made and shared (std::shared_ptr<const AudioClip>) by
// every source that plays them; the output device uploads each clip once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hw {

class AudioClip {
 public:
  // Returns null (with a reason in *error when given) for 0 or >2 channels, a rate
  // outside 1..384000 Hz, or a sample count that is not a whole number of frames.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                      std::vector<std::int16_t> samples,
                                                      std::string* error = nullptr);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  std::int64_t FrameCount() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
  float LengthSeconds() const { return static_cast<float>(FrameCount()) / static_cast<float>(sampleRate_); }
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  // Process-unique, never reused; backends key their uploaded buffers by it.
  std::uint64_t Id() const { return id_; }

 private:
  AudioClip() = default;
  std::string name_;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::vector<std::int16_t> samples_;
  std::uint64_t id_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace hw
