// The ring steps heard through the loopback output: each step sounds at its own pitch.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/browser_skip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio_components/audio_source_component.h"
#include "engine/audio_components/clip_library.h"
#include "game/audio/ring_sfx_controller.h"
#include "tests/game/audio/audio_game_fixture.h"

namespace hw {
namespace {

constexpr int kRate = 48000;
constexpr double kC5 = 523.251;  // ring step 1
constexpr double kA5 = 880.0;    // ring step 5

class RingSfxLoopback : public test::AudioGameTest {
 protected:
  void SetUp() override {
    HW_SKIP_IN_BROWSER(test::kNoLoopback);
    AudioSettings s;
    s.output = AudioOutput::Loopback;
    s.sampleRate = kRate;
    system_ = &AudioSystem::Init(s);
    ASSERT_EQ(system_->Output(), AudioOutput::Loopback);
  }
  // The world goes first, so its audio components are destroyed while the audio system they play
  // through still exists.
  void TearDown() override {
    world.reset();
    AudioSystem::Shutdown();
  }
  // Advances the audio system by the given time, then renders the same length and keeps the left
  // channel. Stereo samples are interleaved, so left sample i sits at index 2 * i: 0.1 s gives
  // 4800 frames in a buffer of 9600 floats.
  std::vector<float> Render(double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    system_->Update(static_cast<float>(seconds));
    EXPECT_TRUE(system_->RenderLoopback(stereo.data(), frames));
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) left[static_cast<std::size_t>(i)] = stereo[static_cast<std::size_t>(2 * i)];
    return left;
  }
  static double At(const std::vector<float>& x, double hz) { return test::ToneAmplitude(x.data(), x.size(), hz, kRate); }

  AudioSystem* system_ = nullptr;
};

TEST_F(RingSfxLoopback, RingStepsAreHeardAtTheirPitch) {
  GameObject* go = Make("RingSfx");
  world->BeginBuild();
  go->AddComponent<AudioSourceComponent>()->playOnAwake = false;
  auto* sfx = go->AddComponent<RingSfxController>();
  for (int i = 0; i < 5; ++i) {
    std::string error;
    sfx->ringClips[static_cast<std::size_t>(i)] = ClipLibrary::Load("ring_step_" + std::to_string(i + 1), &error);
    ASSERT_TRUE(sfx->ringClips[static_cast<std::size_t>(i)]) << error;
  }
  // The clips are filled in before activation, so the controller never wakes with empty slots.
  world->EndBuild();
  world->ActivateBuilt({go});
  Step(60);

  EXPECT_LT(At(Render(0.1), kC5), 1e-4);  // silence before

  sfx->PlayRing(1, false);
  const auto first = Render(0.15);
  EXPECT_GT(At(first, kC5), 0.05);
  // Loudness alone would also pass for noise or a wrong clip; the factor of 8 over the other
  // step's pitch ties the sound to this one.
  EXPECT_GT(At(first, kC5), 8.0 * At(first, kA5));
  // A tail of step 1 left in the next render would raise its C5 level and spoil the second ratio.
  Render(0.6);  // let it ring out

  Step(30);
  sfx->PlayRing(4, true);  // every ring of a combo is the fifth step
  const auto combo = Render(0.15);
  EXPECT_GT(At(combo, kA5), 0.05);
  EXPECT_GT(At(combo, kA5), 8.0 * At(combo, kC5));
}

}  // namespace
}  // namespace hw
