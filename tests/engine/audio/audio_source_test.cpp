/*
 * Plays generated sine clips through an audio source and checks the state, position and gain it
 * reports. The state tests run once on the silent output and once on the loopback output. Their
 * fixture opens the output, and Advance moves time in 10 ms frames, so results do not depend on a
 * real clock. The tests after them stand outside the fixture and cover gain and start-up. Because
 * the audio system is static, those tests shut it down themselves.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "tests/engine/audio/audio_fixture.h"
#include "tests/engine/audio/audio_test_util.h"

namespace hw {
namespace {

using test::AudioOutputFixture;

// The empty class gives these tests a suite name of their own, to which the list of outputs below
// is bound.
class AudioSourceState : public AudioOutputFixture {};

TEST_P(AudioSourceState, PlayPauseResumeStop) {
  AudioSource source;
  source.SetClip(test::MakeSine("tone", 440.0, 1.0));
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  Advance(0.2);
  // The tolerance is three of the 10 ms frames, so the position need not be exact to the sample.
  EXPECT_NEAR(source.Time(), 0.2f, 0.03f);

  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  // The position is read back and not assumed to be 0.2, so the paused check can be exact and the
  // resumed check starts from the true value.
  const float heldAt = source.Time();
  Advance(0.2);
  EXPECT_FLOAT_EQ(source.Time(), heldAt);

  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  Advance(0.1);
  EXPECT_NEAR(source.Time(), heldAt + 0.1f, 0.03f);

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(source.IsPaused());
  EXPECT_EQ(source.Time(), 0.0f);

  // Play after Stop starts over.
  source.Play();
  Advance(0.05);
  // About 0.3 s had been played before Stop, so a source that carried on from there would read
  // near 0.35 and fail this limit.
  EXPECT_LT(source.Time(), 0.1f);
}

TEST_P(AudioSourceState, ClipEndsUnlessLooping) {
  AudioSource source;
  source.SetClip(test::MakeSine("short", 440.0, 0.25));
  source.Play();
  Advance(0.4);
  EXPECT_FALSE(source.IsPlaying());

  // The clip has already ended, so Play starts it again from the beginning. Two full passes take
  // 0.5 s, and the remaining 0.1 s is the position expected below.
  source.SetLoop(true);
  source.Play();
  Advance(0.6);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.1f, 0.03f);  // 0.6 s into a 0.25 s loop
}

TEST_P(AudioSourceState, TimeSetWhileStoppedIsWherePlayStarts) {
  AudioSource source;
  source.SetClip(test::MakeSine("tone", 440.0, 1.0));
  source.SetTime(0.5f);
  EXPECT_FLOAT_EQ(source.Time(), 0.5f);
  source.Play();
  Advance(0.1);
  EXPECT_NEAR(source.Time(), 0.6f, 0.03f);

  // Seeking while playing; values past the clip stop at its end.
  source.SetTime(0.2f);
  // No time is advanced between the seek and this check, so the new position must be readable at
  // once.
  EXPECT_NEAR(source.Time(), 0.2f, 0.02f);
  source.Stop();
  source.SetTime(50.0f);
  EXPECT_FLOAT_EQ(source.Time(), 1.0f);
}

// The same clip is played twice here, so one-shots are counted by voice and not by clip. With no
// clip of its own, the source still reads as playing while any one-shot is left.
TEST_P(AudioSourceState, OneShotsOverlapAndStopWithTheSource) {
  AudioSource source;
  auto a = test::MakeSine("a", 440.0, 0.5);
  auto b = test::MakeSine("b", 660.0, 0.5);
  source.PlayOneShot(a);
  Advance(0.05);
  source.PlayOneShot(b);
  source.PlayOneShot(a, 0.5f);
  EXPECT_EQ(source.ActiveOneShots(), 3);
  EXPECT_TRUE(source.IsPlaying());
  // One-shots do not touch the source's own clip.
  EXPECT_EQ(source.Clip(), nullptr);

  source.Pause();
  // One second is twice the length of these clips. All three would have ended if Pause did not
  // hold one-shots too.
  Advance(1.0);
  EXPECT_EQ(source.ActiveOneShots(), 3);
  source.UnPause();
  Advance(0.6);
  EXPECT_EQ(source.ActiveOneShots(), 0);
  EXPECT_FALSE(source.IsPlaying());

  source.PlayOneShot(a);
  source.PlayOneShot(b);
  source.Stop();
  EXPECT_EQ(source.ActiveOneShots(), 0);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceState, TooManyOneShotsCutTheOldest) {
  AudioSource source;
  auto clip = test::MakeSine("a", 440.0, 2.0);
  // No time passes and each clip lasts 2 s, so none can end by itself. The count can stay at the
  // limit only if earlier voices are given up for new ones.
  for (int i = 0; i < AudioSource::kMaxOneShots + 5; ++i) source.PlayOneShot(clip);
  EXPECT_EQ(source.ActiveOneShots(), AudioSource::kMaxOneShots);
}

TEST_P(AudioSourceState, ChangingTheClipStopsIt) {
  AudioSource source;
  source.SetClip(test::MakeSine("a", 440.0, 1.0));
  source.Play();
  // Setting a clip stops playback even though the new clip could be played, so the caller has to
  // call Play again.
  source.SetClip(test::MakeSine("b", 440.0, 1.0));
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  source.SetClip(nullptr);
  source.Play();  // no clip: nothing happens
  EXPECT_FALSE(source.IsPlaying());
}

// The source outlives the audio system it was playing on. It must read as stopped once that system
// is gone, yet keep its clip so that Play works on the next one. It is held by pointer so that it
// can be destroyed in the middle of playing, before TearDown shuts the system down.
TEST_P(AudioSourceState, ShutdownReadsAsStoppedAndTheSourcePlaysAgainAfterInit) {
  auto source = std::make_unique<AudioSource>();
  source->SetClip(test::MakeSine("a", 440.0, 1.0));
  source->Play();
  AudioSystem::Shutdown();
  EXPECT_FALSE(source->IsPlaying());
  AudioSettings settings;
  settings.output = GetParam();
  // The fixture's pointer has to follow the new system, because Advance works through it.
  system_ = &AudioSystem::Init(settings);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  source.reset();  // destroying a playing source frees its voices
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceState, ::testing::Values(AudioOutput::Silent, AudioOutput::Loopback),
                         test::OutputName);

// Decibels turn into gain as 10^(dB/20). Music at -20 gives 0.1, so 0.8 becomes 0.08, and Master
// at -6.0206 gives 0.5, which halves it to 0.04. At -80 the formula would still leave about
// 0.00004, but that level is treated as silence and must give exactly zero.
TEST(AudioSourceGain, HeardGainIsVolumeTimesTheGroupChain) {
  auto mixer = AudioMixer::CreateDefault();
  AudioSource source;
  source.SetVolume(0.8f);
  EXPECT_FLOAT_EQ(source.HeardGain(), 0.8f);

  source.SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
  mixer->SetFloat("MusicVol", -20.0f);
  EXPECT_NEAR(source.HeardGain(), 0.08f, 1e-5f);
  mixer->SetFloat("MasterVol", -6.0206f);
  EXPECT_NEAR(source.HeardGain(), 0.04f, 1e-5f);
  mixer->SetFloat("MusicVol", -80.0f);
  EXPECT_EQ(source.HeardGain(), 0.0f);

  // Volume is held to 0..1, pitch keeps what was set, blend to 0..1.
  source.SetVolume(1.7f);
  EXPECT_EQ(source.Volume(), 1.0f);
  source.SetVolume(-1.0f);
  EXPECT_EQ(source.Volume(), 0.0f);
  source.SetPitch(-0.5f);
  EXPECT_EQ(source.Pitch(), -0.5f);
  source.SetSpatialBlend(3.0f);
  EXPECT_EQ(source.SpatialBlend(), 1.0f);
  source.SetPosition({1.0f, 2.0f, 3.0f});
  EXPECT_EQ(source.Position().y, 2.0f);
  AudioSystem::Shutdown();
}

TEST(AudioSystemFallback, AMissingDeviceRunsSilentAndSaysSoOnce) {
  // The capture has to exist before Init, since the warning is logged while the output is being
  // opened.
  LogCapture log;
  AudioSettings settings;
  settings.output = AudioOutput::Device;
  settings.deviceName = "Hoopwing test device that does not exist";
  AudioSystem& system = AudioSystem::Init(settings);
  EXPECT_TRUE(system.IsSilent());
  EXPECT_EQ(system.Output(), AudioOutput::Silent);
  EXPECT_EQ(system.OpenAl(), nullptr);
  int warnings = 0;
  for (const LogLine& line : log.Lines())
    if (line.level == LogLevel::Warning && line.text.find("running without sound") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);

  // Sources keep working on the silent output, and nothing more is logged.
  AudioSource source;
  source.SetClip(test::MakeSine("a", 440.0, 0.2));
  source.Play();
  source.PlayOneShot(source.Clip());
  EXPECT_TRUE(source.IsPlaying());
  float buffer[16];
  // The buffer holds 8 stereo frames. The silent output has no mix to hand out, so the call
  // reports false.
  EXPECT_FALSE(system.RenderLoopback(buffer, 8));
  // A single step of 0.3 s goes past the 0.2 s clip, which ends both the clip and the one-shot.
  system.Update(0.3f);
  EXPECT_FALSE(source.IsPlaying());
  // The one line is the warning counted above, so playing on the fallback output added nothing to
  // the log.
  EXPECT_EQ(log.Lines().size(), 1u);
  AudioSystem::Shutdown();
}

TEST(AudioSystemFallback, SourcesWithoutInitGetASilentSystem) {
  // An earlier test may have left a system running, and this one needs to begin with none.
  AudioSystem::Shutdown();
  LogCapture log;
  AudioSource source;
  source.SetClip(test::MakeSine("a", 440.0, 0.2));
  source.Play();
  ASSERT_NE(AudioSystem::Current(), nullptr);
  EXPECT_TRUE(AudioSystem::Current()->IsSilent());
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(log.ContainsSubstring("not initialised"));
  AudioSystem::Shutdown();
}

}  // namespace
}  // namespace hw
