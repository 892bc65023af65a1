#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/browser_skip.h"
#include "engine/audio/audio_system.h"

namespace hw::test {

// Brings up one kind of output per test and advances time on it: the silent
// output moves its voices by the frame time, the loopback output by mixing.
class AudioOutputFixture : public ::testing::TestWithParam<AudioOutput> {
 protected:
  void SetUp() override {
    if (GetParam() == AudioOutput::Loopback) {
      HW_SKIP_IN_BROWSER(test::kNoLoopback);
    }
    AudioSettings settings;
    settings.output = GetParam();
    system_ = &AudioSystem::Init(settings);
    ASSERT_EQ(system_->Output(), GetParam()) << "output did not open";
  }
  void TearDown() override { AudioSystem::Shutdown(); }

  // Advances by `seconds` in 10 ms frames; returns the stereo mix (loopback) or
  // an empty vector (silent).
  std::vector<float> Advance(double seconds) {
    std::vector<float> mix;
    const int rate = 48000;
    const int frame = rate / 100;
    int left = static_cast<int>(seconds * rate + 0.5);
    std::vector<float> chunk(static_cast<std::size_t>(frame) * 2);
    while (left > 0) {
      const int n = std::min(frame, left);
      system_->Update(static_cast<float>(n) / rate);
      if (system_->RenderLoopback(chunk.data(), n)) mix.insert(mix.end(), chunk.begin(), chunk.begin() + 2 * n);
      left -= n;
    }
    return mix;
  }

  bool Loopback() const { return GetParam() == AudioOutput::Loopback; }

  AudioSystem* system_ = nullptr;
};

inline std::string OutputName(const ::testing::TestParamInfo<AudioOutput>& info) {
  return info.param == AudioOutput::Loopback ? "Loopback" : "Silent";
}

}  // namespace hw::test
