// Mixers as assets: read from content/audio/mixers, shared by every scene and
// kept for the process, so the music manager that outlives a scene still
// drives what the next scene's sources play through.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/browser_skip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio_components/audio_source_component.h"
#include "engine/audio_components/mixer_library.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "game/audio/ring_sfx_controller.h"
#include "game/audio/sound_manager.h"
#include "game/register_types.h"
#include "tests/game/audio/audio_game_fixture.h"

namespace hw {
namespace {

class MixerSceneData : public test::AudioGameTest {};

// The mixer field takes the name of an asset. An object reference or an unknown name fails the
// whole build, with an error that mentions the field.
TEST_F(MixerSceneData, AMixerFieldNamesAnAssetAndRefusesAnObjectReference) {
  Json good = Json::parse(R"({"objects": [{"name": "S", "components": [
      {"type": "AudioSource", "fields": {"output": "SFX", "mixer": "Main", "playOnAwake": false}}]}]})");
  BuildResult r = SceneLoader::Build(good, "Good.json", scene);
  ASSERT_TRUE(r.ok) << r.error;
  world->ActivateBuilt(r.roots);
  auto* src = world->FindByName("S")->GetComponent<AudioSourceComponent>();
  // The groups are compared as pointers: loading the mixer again by name must lead to the very
  // group the source plays through, not to a copy.
  EXPECT_EQ(src->outputAudioMixerGroup(), MixerLibrary::Load("Main")->FindGroup("SFX"));

  for (const char* field : {R"({"ref": "Mixer"})", R"("NoSuchMixer")"}) {
    SCOPED_TRACE(field);
    Json bad = Json::parse(std::string(R"({"objects": [{"name": "T", "components": [
        {"type": "AudioSource", "fields": {"mixer": )") + field + "}}]}]}");
    BuildResult refused = SceneLoader::Build(bad, "Bad.json", scene);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("mixer"), std::string::npos) << refused.error;
  }
}

constexpr int kRate = 48000;
constexpr double kC5 = 523.251;  // ring step 1

class MixerThroughRestarts : public test::AudioGameTest {
 protected:
  // The audio system has to run in loopback before a scene is loaded, so that the sources play
  // into something the test can render. The types are registered before any scene is built from
  // them.
  void SetUp() override {
    HW_SKIP_IN_BROWSER(test::kNoLoopback);
    AudioSettings s;
    s.output = AudioOutput::Loopback;
    s.sampleRate = kRate;
    system_ = &AudioSystem::Init(s);
    ASSERT_EQ(system_->Output(), AudioOutput::Loopback);
    RegisterAllTypes();
    ASSERT_TRUE(SceneManager::LoadBuildList());
  }
  // The world goes first, because its sources still use the audio system when they are destroyed.
  void TearDown() override {
    world.reset();
    AudioSystem::Shutdown();
  }
  // Advances the audio by the given time, renders just as many frames and measures C5 in the left
  // channel. For 0.15 seconds that is 7200 frames, or 14400 interleaved samples.
  double HeardC5(double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    system_->Update(static_cast<float>(seconds));
    EXPECT_TRUE(system_->RenderLoopback(stereo.data(), frames));
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) left[static_cast<std::size_t>(i)] = stereo[static_cast<std::size_t>(2 * i)];
    return test::ToneAmplitude(left.data(), left.size(), kC5, kRate);
  }
  // The controller is looked up on each call, so it is the one of the scene now loaded.
  double RingHeard() {
    auto* sfx = world->FindByName("RingSfx")->GetComponent<RingSfxController>();
    EXPECT_NE(sfx, nullptr);
    if (!sfx) return 0;
    HeardC5(0.6);  // whatever sounded before rings out
    sfx->PlayRing(1, false);
    return HeardC5(0.15);
  }

  AudioSystem* system_ = nullptr;
};

TEST_F(MixerThroughRestarts, TheMusicLevelPauseAndSavedEffectsVolumeHoldAfterTwoRestarts) {
  // Stored before the first load, so the volume can reach the mixer only by being read from the
  // store.
  Prefs::SetFloat("SM_Sfx01", 0.2f);
  ASSERT_TRUE(SceneManager::LoadSceneNow("FlightTest"));
  Step(2);
  // With the load above, this makes the third scene the one being measured.
  for (int restart = 0; restart < 2; ++restart) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("FlightTest"));
    Step(2);
  }
  SoundManager* sm = SoundManager::Instance();
  ASSERT_NE(sm, nullptr);
  ASSERT_TRUE(sm->musicSourceA && sm->musicSourceA->outputAudioMixerGroup());
  auto musicGain = [&] { return sm->musicSourceA->outputAudioMixerGroup()->EffectiveLinear(); };

  // The limit brings the music to 0.1 and the pause fades it to silence. Restoring returns to 0.1
  // and not to full level, so the limit outlasts the pause.
  sm->ApplyTemporaryMusicLimit();
  StepSeconds(0.5f);
  EXPECT_NEAR(musicGain(), 0.1f, 1e-3f);
  sm->FadeMusicToZeroForPause();
  StepSeconds(0.5f);
  EXPECT_LT(musicGain(), 1e-3f);
  sm->RestoreMusicAfterPause();
  StepSeconds(0.5f);
  EXPECT_NEAR(musicGain(), 0.1f, 1e-3f);

  // The ring effects of the third scene sound at the saved 0.2.
  sm->SetMusicVolume01(0.0f);
  // The music is silent by now, so it adds nothing to the C5 that is measured.
  const double quiet = RingHeard();
  sm->SetSfxVolume01(1.0f);
  const double full = RingHeard();
  ASSERT_GT(full, 0.02);
  // Dividing cancels the clip's own loudness: if the full ring measures 0.5, the quiet one should
  // measure about 0.1. The floor of 0.02 above makes sure a ring was heard before it is used as
  // divisor.
  EXPECT_NEAR(quiet / full, 0.2, 0.03);
}

}  // namespace
}  // namespace hw
