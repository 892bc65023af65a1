// Listens to the mix through the loopback device.
#include <gtest/gtest.h>

#include "tests/support/browser_skip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "tests/engine/audio/audio_test_util.h"

namespace hw {
namespace {

// One rate for the device, the buffer sizes and the tone analysis. If they differed, every
// measured frequency would be shifted.
constexpr int kRate = 48000;

// Gives each test its own AudioSystem on the loopback output. The tests pull the sound out
// themselves through Render, and system_ only borrows what Init returns, so it must not be used
// after Shutdown.
class LoopbackOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    HW_SKIP_IN_BROWSER(test::kNoLoopback);
    AudioSettings settings;
    settings.output = AudioOutput::Loopback;
    settings.sampleRate = kRate;
    system_ = &AudioSystem::Init(settings);
    ASSERT_EQ(system_->Output(), AudioOutput::Loopback);
    ASSERT_EQ(system_->SampleRate(), kRate);
  }
  // GoogleTest calls this even when SetUp skips or fails.
  void TearDown() override { AudioSystem::Shutdown(); }

  // Left channel of `seconds` of mix.
  std::vector<float> Render(double seconds) {
    // Interleaved stereo takes two floats per frame: 0.2 s is 9600 frames, or 19200 floats.
    std::vector<float> stereo(static_cast<std::size_t>(seconds * kRate) * 2);
    // Comes before the rendering so that changes made to sources and groups since the last call
    // are applied to the voices about to be mixed.
    system_->Update(static_cast<float>(seconds));
    EXPECT_TRUE(system_->RenderLoopback(stereo.data(), static_cast<int>(stereo.size() / 2)));
    return test::LeftChannel(stereo);
  }

  AudioSystem* system_ = nullptr;
};

TEST_F(LoopbackOutput, APlayingClipIsHeardAndAStoppedOneIsNot) {
  // A baseline: with no source playing the mix is exact silence.
  EXPECT_EQ(test::PeakOf(Render(0.05)), 0.0f);

  AudioSource source;
  source.SetClip(test::MakeSine("a440", 440.0, 2.0));
  source.Play();
  const auto playing = Render(0.2);
  // Serves as the reference for the later checks, so the clip's own amplitude need not be known.
  // At 0.2 s the tones at 220, 440 and 1000 Hz all fit whole cycles (44, 88 and 200), which keeps
  // them from leaking into each other.
  const double at440 = test::ToneAmplitude(playing, 440.0, kRate);
  EXPECT_GT(at440, 0.2);
  EXPECT_LT(test::ToneAmplitude(playing, 1000.0, kRate), at440 * 0.05);
  EXPECT_LT(test::ToneAmplitude(playing, 220.0, kRate), at440 * 0.05);

  source.Stop();
  Render(0.02);  // the mixer's fade-out of a stopped voice
  EXPECT_EQ(test::PeakOf(Render(0.1)), 0.0f);

  source.Play();
  source.Pause();
  Render(0.02);
  EXPECT_EQ(test::PeakOf(Render(0.1)), 0.0f);
  source.UnPause();
  // After the pause the tone has to return at its earlier level.
  EXPECT_NEAR(test::ToneAmplitude(Render(0.2), 440.0, kRate), at440, at440 * 0.05);
}

TEST_F(LoopbackOutput, VolumeAndGroupLevelsScaleWhatIsHeard) {
  auto mixer = AudioMixer::CreateDefault();
  AudioSource source;
  source.SetClip(test::MakeSine("a440", 440.0, 3.0));
  source.SetLoop(true);
  source.SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
  source.Play();
  // Discarded, so that the measurement below starts after the voice's onset. The same short render
  // follows each level change further down.
  Render(0.05);
  const double full = test::ToneAmplitude(Render(0.2), 440.0, kRate);
  ASSERT_GT(full, 0.1);

  // The mixer change reaches the playing voice on the next update.
  mixer->SetFloat("MusicVol", -6.0206f);
  Render(0.05);
  EXPECT_NEAR(test::ToneAmplitude(Render(0.2), 440.0, kRate), full * 0.5, full * 0.03);

  source.SetVolume(0.5f);
  mixer->SetFloat("MasterVol", -20.0f);
  Render(0.05);
  // Music is still at -6.02 dB, so the factors are 0.5 for the group, 0.5 for the source and 0.1
  // for the master: 0.025 in all.
  EXPECT_NEAR(test::ToneAmplitude(Render(0.2), 440.0, kRate), full * 0.025, full * 0.005);

  mixer->SetFloat("MusicVol", -80.0f);
  Render(0.05);
  EXPECT_EQ(test::PeakOf(Render(0.1)), 0.0f);
}

TEST_F(LoopbackOutput, OneShotsSoundTogetherWithTheClip) {
  AudioSource source;
  source.SetClip(test::MakeSine("a440", 440.0, 2.0));
  source.Play();
  source.PlayOneShot(test::MakeSine("e660", 660.0, 2.0));
  source.PlayOneShot(test::MakeSine("c880", 880.0, 2.0), 0.5f);
  const auto mix = Render(0.2);
  const double a = test::ToneAmplitude(mix, 440.0, kRate);
  EXPECT_GT(a, 0.1);
  // Both extra sounds play over the clip without replacing it; the one started without a volume is
  // as loud as the clip, the other half as loud.
  EXPECT_NEAR(test::ToneAmplitude(mix, 660.0, kRate), a, a * 0.05);
  EXPECT_NEAR(test::ToneAmplitude(mix, 880.0, kRate), a * 0.5, a * 0.05);
}

TEST_F(LoopbackOutput, PitchChangesThePlayedFrequency) {
  AudioSource source;
  source.SetClip(test::MakeSine("a440", 440.0, 2.0));
  source.SetPitch(1.5f);
  source.Play();
  const auto mix = Render(0.2);
  // 440 * 1.5 = 660. The old frequency must be gone, not merely joined by the new one.
  EXPECT_GT(test::ToneAmplitude(mix, 660.0, kRate), 0.1);
  EXPECT_LT(test::ToneAmplitude(mix, 440.0, kRate), 0.02);
}

}  // namespace
}  // namespace hw
