/*
 * Drives a SoundManager through saved volumes, mixer fades and music cross-fades, and reads the
 * outcome from four places: the mixer level in decibels, the volume of each voice, the stored
 * preferences and the log. A test stores its preferences first, then calls Build for the mixer and
 * voices and Create for the manager, because the saved volumes are applied on activation. After
 * that, frames are stepped by hand, so each fade can be checked at a known elapsed time. The level
 * fades move only the mixer, while the cross-fades move only the voices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/decibels.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio_components/audio_source_component.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "game/audio/sound_manager.h"
#include "tests/game/audio/audio_game_fixture.h"

namespace hw {
namespace {

// Holds the objects shared by Build, Create and the tests. The three voices are children of root,
// so destroying root clears them together before another Build.
class SoundManagerTest : public test::AudioGameTest {
 protected:
  // A manager with a mixer, two music voices and an effects voice, not yet created.
  void Build(bool withMixer = true) {
    root = Make("Audio");
    if (withMixer) mixer = AudioMixer::CreateDefault();
    a = Make("MusicA", root->transform())->AddComponent<AudioSourceComponent>();
    b = Make("MusicB", root->transform())->AddComponent<AudioSourceComponent>();
    sfx = Make("Sfx", root->transform())->AddComponent<AudioSourceComponent>();
  }
  // Wires the manager between BeginBuild and EndBuild and activates it last, so it wakes with the
  // mixer, groups and voices set. Preferences must be stored before this call. Pass an object to
  // keep hold of it when the manager may destroy itself.
  SoundManager* Create(GameObject* on = nullptr) {
    world->BeginBuild();
    auto* sm = (on ? on : Make("SoundManager"))->AddComponent<SoundManager>();
    sm->masterMixer = mixer;
    sm->musicGroup = "Music";
    sm->sfxGroup = "SFX";
    sm->musicSourceA = a;
    sm->musicSourceB = b;
    sm->sfxSource = sfx;
    world->EndBuild();
    world->ActivateBuilt({sm->gameObject()});
    return sm;
  }
  float Db(const char* param) const {
    // The start value lies far above every level expected in these tests, so a read that leaves it
    // untouched cannot pass a comparison.
    float db = 99.0f;
    EXPECT_TRUE(mixer->GetFloat(param, db));
    return db;
  }

  GameObject* root = nullptr;
  AudioMixerPtr mixer;
  AudioSourceComponent* a = nullptr;
  AudioSourceComponent* b = nullptr;
  AudioSourceComponent* sfx = nullptr;
};

TEST_F(SoundManagerTest, CreationRoutesVoicesAndAppliesSavedVolumes) {
  Prefs::SetFloat("SM_Music01", 0.5f);
  Build();
  SoundManager* sm = Create();
  EXPECT_EQ(SoundManager::Instance(), sm);
  EXPECT_EQ(a->outputAudioMixerGroup(), mixer->FindGroup("Music"));
  EXPECT_EQ(b->outputAudioMixerGroup(), mixer->FindGroup("Music"));
  EXPECT_EQ(sfx->outputAudioMixerGroup(), mixer->FindGroup("SFX"));
  // 20 * log10(0.5) = -6.0206 dB. The saved 0.5 reaches both the mixer parameter and the voices'
  // own volume.
  EXPECT_NEAR(Db("MusicVol"), -6.0206f, 1e-3f);
  EXPECT_NEAR(Db("SfxVol"), 0.0f, 1e-4f);  // absent: 1
  EXPECT_FLOAT_EQ(a->volume(), 0.5f);
  EXPECT_FLOAT_EQ(sfx->volume(), 1.0f);
  EXPECT_FLOAT_EQ(sm->lastAppliedMusicTarget01, 0.5f);
  // Living in the persistent scene is what lets the manager outlast the scene it was made in.
  EXPECT_EQ(sm->gameObject()->scene(), world->PersistentScene());

  // The group lines are written when the manager starts, which takes a frame after activation.
  Step();
  EXPECT_TRUE(log.Contains("Music Group volume set to: 0.50 (PlayerPrefs: 0.50)"));
  EXPECT_TRUE(log.Contains("SFX Group volume set to: 1.00 (PlayerPrefs: 1.00)"));
}

TEST_F(SoundManagerTest, VolumesAreClampedSavedAndFollowTheDecibelLaw) {
  Build();
  SoundManager* sm = Create();
  struct Case {
    float in, saved, db;
    const char* line;
  };
  // The level is 20 * log10(volume) with a floor of -80 dB: 0.1 gives -20, while 0.00005 would
  // give about -86 and is held at -80. The floor applies to the mixer only; the preference and the
  // voices keep 0.00005, and the log rounds it to 0.00.
  const Case cases[] = {
      {1.7f, 1.0f, 0.0f, "Music volume changed to: 1.00 and saved to PlayerPrefs"},
      {0.0f, 0.0f, -80.0f, "Music volume changed to: 0.00 and saved to PlayerPrefs"},
      {-0.4f, 0.0f, -80.0f, "Music volume changed to: 0.00 and saved to PlayerPrefs"},
      {0.8f, 0.8f, -1.9382f, "Music volume changed to: 0.80 and saved to PlayerPrefs"},
      {0.1f, 0.1f, -20.0f, "Music volume changed to: 0.10 and saved to PlayerPrefs"},
      {0.00005f, 0.00005f, -80.0f, "Music volume changed to: 0.00 and saved to PlayerPrefs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // Three cases expect the same 0.00 line, so an old one must not satisfy a later case.
    log.Clear();
    sm->SetMusicVolume01(c.in);
    // The fallback of -1 is outside the valid range, so a key that was never written fails here.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SM_Music01", -1.0f), c.saved);
    EXPECT_NEAR(Db("MusicVol"), c.db, 1e-3f);
    EXPECT_FLOAT_EQ(a->volume(), c.saved);
    EXPECT_FLOAT_EQ(b->volume(), c.saved);
    EXPECT_FLOAT_EQ(sm->lastAppliedMusicTarget01, c.saved);
    EXPECT_TRUE(log.Contains(c.line));
  }

  sm->SetSfxVolume01(0.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SM_Sfx01", -1.0f), 0.5f);
  EXPECT_NEAR(Db("SfxVol"), -6.0206f, 1e-3f);
  EXPECT_FLOAT_EQ(sfx->volume(), 0.5f);
  EXPECT_TRUE(log.Contains("SFX volume changed to: 0.50 and saved to PlayerPrefs"));
}

TEST_F(SoundManagerTest, SliderHandlersClampIntegersAndSkipEmptySliders) {
  Build();
  SoundManager* sm = Create();
  // Whole numbers pass through the same 0 to 1 clamp: 3 becomes 1 and -2 becomes 0.
  sm->OnMusicSliderChangedInt(3);
  EXPECT_FLOAT_EQ(sm->GetMusicVolume01(), 1.0f);
  sm->OnSfxSliderChangedInt(-2);
  EXPECT_FLOAT_EQ(sm->GetSfxVolume01(), 0.0f);
  sm->OnMusicSliderChanged(0.25f);
  EXPECT_FLOAT_EQ(sm->GetMusicVolume01(), 0.25f);
  // With no slider to read, the handler must leave the 0.25 set just before.
  sm->OnMusicSliderChangedSafe(nullptr);
  EXPECT_FLOAT_EQ(sm->GetMusicVolume01(), 0.25f);
}

TEST_F(SoundManagerTest, NotANumberLeavesTheSavedVolumeAlone) {
  Build();
  SoundManager* sm = Create();
  sm->SetMusicVolume01(0.3f);
  // NaN compares false with everything, so a plain range clamp may let it through, and once saved
  // it would come back in the next session.
  sm->SetMusicVolume01(std::nanf(""));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SM_Music01", -1.0f), 0.3f);
  EXPECT_NEAR(Db("MusicVol"), -10.457f, 1e-3f);
}

TEST_F(SoundManagerTest, StoredValuesOutOfRangeSetTheLevelAsStoredAndClampTheVoices) {
  Prefs::SetFloat("SM_Music01", 1.5f);
  Build();
  Create();
  // 20 * log10(1.5) = 3.5218 dB. Only the setters clamp to 1; a stored value goes to the mixer
  // unclamped, while the voice stops at 1.
  EXPECT_NEAR(Db("MusicVol"), 3.5218f, 1e-3f);
  EXPECT_FLOAT_EQ(a->volume(), 1.0f);
}

TEST_F(SoundManagerTest, StoredNonNumbersGiveTheDefaultVolumes) {
  // A damaged or hand-edited store may hold any bit pattern.
  Prefs::SetFloat("SM_Music01", std::nanf(""));
  // Clamping minus infinity would give 0 and mute the effects; the expected result is the default
  // of 1 instead.
  Prefs::SetFloat("SM_Sfx01", -std::numeric_limits<float>::infinity());
  Build();
  SoundManager* sm = Create();
  EXPECT_FLOAT_EQ(sm->GetMusicVolume01(), 0.8f);  // the defaults
  EXPECT_FLOAT_EQ(sm->GetSfxVolume01(), 1.0f);
  EXPECT_NEAR(Db("MusicVol"), LinearToDecibels(0.8f), 1e-3f);
  EXPECT_NEAR(Db("SfxVol"), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(a->volume(), 0.8f);
  EXPECT_FLOAT_EQ(sfx->volume(), 1.0f);
  Step();
  EXPECT_TRUE(log.ContainsSubstring("Music Group volume set to: 0.80"));
  EXPECT_TRUE(log.ContainsSubstring("SFX Group volume set to: 1.00"));
}

TEST_F(SoundManagerTest, WithoutMixerOnlyTheVoicesChange) {
  Build(false);
  SoundManager* sm = Create();
  sm->SetMusicVolume01(0.4f);
  EXPECT_FLOAT_EQ(a->volume(), 0.4f);
  // The limit works on the mixer alone, so with none present it must neither fail nor touch the
  // voices.
  sm->ApplyTemporaryMusicLimit();
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(a->volume(), 0.4f);
}

TEST_F(SoundManagerTest, TemporaryLimitFadesTheMixerOnUnscaledTime) {
  Prefs::SetFloat("SM_Music01", 0.8f);
  Build();
  SoundManager* sm = Create();
  // Sets the last frame time to 0.05 s, which the fade uses for its immediate first step.
  Step(1, 0.05f);
  Time::setTimeScale(0.0f);  // a frozen run still fades
  sm->ApplyTemporaryMusicLimit();
  EXPECT_TRUE(log.Contains("ApplyTemporaryMusicLimit"));
  EXPECT_TRUE(static_cast<bool>(sm->musicTempFadeRoutine));
  // The target is recorded when the fade begins, not when it arrives, so a pause in the middle of
  // a fade stores the goal and not a passing level.
  EXPECT_FLOAT_EQ(sm->lastAppliedMusicTarget01, 0.1f);
  // The first step runs at once with the last frame time: k = 0.05 / 0.35.
  EXPECT_NEAR(Db("MusicVol"), LinearToDecibels(0.8f - 0.7f * (0.05f / 0.35f)), 1e-3f);
  Step(3, 0.05f);
  // Elapsed time is now 0.05 + 3 * 0.05 = 0.2 s of 0.35, so the linear level is 0.8 - 0.7 * 0.571
  // = 0.4. The fade is linear in volume, not in decibels.
  EXPECT_NEAR(Db("MusicVol"), LinearToDecibels(0.8f - 0.7f * (0.2f / 0.35f)), 1e-3f);
  Step(6, 0.05f);
  EXPECT_NEAR(Db("MusicVol"), -20.0f, 1e-3f);
  EXPECT_FALSE(static_cast<bool>(sm->musicTempFadeRoutine));
  // Only the mixer moved.
  EXPECT_FLOAT_EQ(sm->GetMusicVolume01(), 0.8f);
  EXPECT_FLOAT_EQ(a->volume(), 0.8f);
}

TEST_F(SoundManagerTest, TemporaryLimitDoesNothingWhenTheSavedLevelIsAlreadyLow) {
  // The limit is 0.1. The value 0.101 lies just above it and still starts no fade, so the
  // comparison has a small tolerance.
  for (float saved : {0.05f, 0.1f, 0.101f}) {
    SCOPED_TRACE(saved);
    Prefs::SetFloat("SM_Music01", saved);
    mixer = nullptr;
    Build();
    SoundManager* sm = Create(Make("SM"));
    const float before = Db("MusicVol");
    sm->ApplyTemporaryMusicLimit();
    EXPECT_FALSE(static_cast<bool>(sm->musicTempFadeRoutine));
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Db("MusicVol"), before);
    EXPECT_FLOAT_EQ(sm->lastAppliedMusicTarget01, saved);
    // The old manager has to be gone before the next round, or the next one would find an instance
    // in place and destroy itself.
    Destroy(sm->gameObject());
    Destroy(root);
    Step();
  }
}

TEST_F(SoundManagerTest, PauseFadesToSilenceAndResumeReturnsToTheLimitInForce) {
  Prefs::SetFloat("SM_Music01", 0.8f);
  Build();
  SoundManager* sm = Create();
  sm->ApplyTemporaryMusicLimit();
  StepSeconds(0.5f);
  sm->FadeMusicToZeroForPause();
  // The pause stores the last applied target, 0.1, and not the saved 0.8; otherwise resuming would
  // undo the limit.
  EXPECT_FLOAT_EQ(sm->prePauseMusicTarget01, 0.1f);
  StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(Db("MusicVol"), -80.0f);
  sm->RestoreMusicAfterPause();
  // A stored level of -1 means that no pause is in force.
  EXPECT_FLOAT_EQ(sm->prePauseMusicTarget01, -1.0f);
  StepSeconds(0.4f);
  EXPECT_NEAR(Db("MusicVol"), -20.0f, 1e-3f);

  // Without a pause before it, resuming goes to the saved level.
  sm->RestoreMusicAfterPause();
  StepSeconds(0.4f);
  EXPECT_NEAR(Db("MusicVol"), -1.9382f, 1e-3f);

  sm->ApplyTemporaryMusicLimit();
  StepSeconds(0.5f);
  // Unlike resuming from a pause, this drops the limit and returns to the saved 0.8, which is
  // -1.9382 dB.
  sm->RestoreOriginalMusicVolume();
  StepSeconds(0.6f);
  EXPECT_NEAR(Db("MusicVol"), -1.9382f, 1e-3f);
}

TEST_F(SoundManagerTest, ASecondPauseKeepsTheLevelStoredByTheFirst) {
  Prefs::SetFloat("SM_Music01", 0.8f);
  Build();
  SoundManager* sm = Create();
  sm->ApplyTemporaryMusicLimit();
  StepSeconds(0.5f);
  sm->FadeMusicToZeroForPause();
  StepSeconds(0.4f);
  // The target in force is now silence. Storing it again would overwrite the 0.1 and leave the
  // music mute after resuming.
  sm->FadeMusicToZeroForPause();  // paused again while silent
  EXPECT_FLOAT_EQ(sm->prePauseMusicTarget01, 0.1f);
  StepSeconds(0.4f);
  sm->RestoreMusicAfterPause();
  StepSeconds(0.4f);
  EXPECT_NEAR(Db("MusicVol"), -20.0f, 1e-3f);
}

TEST_F(SoundManagerTest, LevelFadesStartFromTheLevelHeardNow) {
  // A run plays at 0.1 with 0.8 saved: no fade may jump up to 0.8 on its way.
  struct Case {
    const char* name;
    void (SoundManager::*call)();
    float end;
  };
  for (Case c : {Case{"pause", &SoundManager::FadeMusicToZeroForPause, 0.0001f},
                 Case{"restore", &SoundManager::RestoreOriginalMusicVolume, 0.8f}}) {
    SCOPED_TRACE(c.name);
    Prefs::SetFloat("SM_Music01", 0.8f);
    mixer = nullptr;
    Build();
    SoundManager* sm = Create(Make("SM"));
    sm->ApplyTemporaryMusicLimit();
    StepSeconds(0.5f);
    ASSERT_NEAR(Db("MusicVol"), -20.0f, 1e-3f);
    (sm->*c.call)();
    // Tracks the lowest and highest level over the whole fade, since a jump in the middle would
    // not show at the end. The pause must stay between -80 and -20 dB and the restore between -20
    // and -1.94 dB.
    float lo = Db("MusicVol"), hi = lo;
    for (int i = 0; i < 40; ++i) {
      Step();
      lo = std::min(lo, Db("MusicVol"));
      hi = std::max(hi, Db("MusicVol"));
    }
    EXPECT_NEAR(Db("MusicVol"), LinearToDecibels(c.end), 1e-3f);
    EXPECT_GE(lo, std::min(-20.0f, LinearToDecibels(c.end)) - 1e-3f);
    EXPECT_LE(hi, std::max(-20.0f, LinearToDecibels(c.end)) + 1e-3f);
    if (c.call == &SoundManager::FadeMusicToZeroForPause) sm->RestoreMusicAfterPause();
    Destroy(sm->gameObject());
    Destroy(root);
    Step();
  }
}

TEST_F(SoundManagerTest, ANewLevelFadeReplacesTheRunningOne) {
  Prefs::SetFloat("SM_Music01", 1.0f);
  Build();
  SoundManager* sm = Create();
  sm->StartMusicVolumeFade(0.0f, 1.0f);
  StepSeconds(0.3f);
  sm->StartMusicVolumeFade(0.5f, 0.1f);
  // The wait outlasts the 0.7 s left of the first fade, so if that one were still running it would
  // have pulled the level to silence.
  StepSeconds(2.0f);
  EXPECT_NEAR(Db("MusicVol"), -6.0206f, 1e-3f);
  // A zero length still ends on the target on the next frame.
  sm->StartMusicVolumeFade(7.0f, 0.0f);
  Step();
  // The target 7 is clamped to 1, which is 0 dB, and the zero duration must not turn the progress
  // into a division by zero.
  EXPECT_NEAR(Db("MusicVol"), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(sm->lastAppliedMusicTarget01, 1.0f);
}

TEST_F(SoundManagerTest, PlayMusicCrossFadesOnUnscaledTimeAndEndsAtFullVolume) {
  Build();
  SoundManager* sm = Create();
  auto m1 = test::Tone("m1", 300, 5), m2 = test::Tone("m2", 400, 5);
  sm->PlayMusic(m1, true, 0.5f);  // nothing sounding yet: straight in
  EXPECT_EQ(b->clip(), m1);
  EXPECT_TRUE(b->isPlaying());
  EXPECT_TRUE(b->loop());
  EXPECT_FLOAT_EQ(b->volume(), 1.0f);
  // New music goes to the voice not in use and usingA then flips: the first clip lands on B, the
  // next on A.
  EXPECT_FALSE(sm->usingA);

  Time::setTimeScale(0.0f);
  Step(1, 0.1f);
  sm->PlayMusic(m2, false, 0.5f);
  EXPECT_TRUE(sm->usingA);
  EXPECT_EQ(a->clip(), m2);
  EXPECT_FALSE(a->loop());
  // The first step ran at once with the last frame time (0.1 s), then two frames.
  Step(2, 0.1f);
  // 0.1 s at once plus two frames of 0.1 s make 0.3 of 0.5 s, so A has risen to 0.6 and B has
  // fallen to 0.4.
  EXPECT_NEAR(a->volume(), 0.6f, 1e-4f);
  EXPECT_NEAR(b->volume(), 0.4f, 1e-4f);
  Step(4, 0.1f);
  EXPECT_FALSE(b->isPlaying());
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FLOAT_EQ(a->volume(), 1.0f);
  // The voice that faded out is stopped and set back to 1, ready for its next clip.
  EXPECT_FLOAT_EQ(b->volume(), 1.0f);

  sm->PlayMusic(nullptr, true, 0.5f);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
}

TEST_F(SoundManagerTest, TwoPlayMusicCallsInARowKeepTheNewestMusicPlaying) {
  Build();
  SoundManager* sm = Create();
  auto m1 = test::Tone("m1", 300, 5), m2 = test::Tone("m2", 400, 5), m3 = test::Tone("m3", 500, 5);
  sm->PlayMusic(m1, true, 0.0f);  // on B
  Step(1, 0.05f);
  sm->PlayMusic(m2, true, 0.5f);  // A fades in, B out
  Step(2, 0.05f);
  // The first fade is at 0.15 of 0.5 s and would stop B when it ends. B now carries the newest
  // music, so that ending must no longer reach it.
  sm->PlayMusic(m3, true, 0.5f);  // back onto B, the voice the first faded out
  EXPECT_EQ(b->clip(), m3);
  EXPECT_FALSE(sm->usingA);
  StepSeconds(1.0f, 0.05f);
  // Both fades ran out: volumes at 1, and the newest music still sounds.
  EXPECT_FLOAT_EQ(a->volume(), 1.0f);
  EXPECT_FLOAT_EQ(b->volume(), 1.0f);
  EXPECT_TRUE(b->isPlaying());
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(SoundManagerTest, StartPlaysBackgroundMusicAndSetsSlidersQuietly) {
  Prefs::SetFloat("SM_Music01", 0.6f);
  Prefs::SetFloat("SM_Sfx01", 0.3f);
  Build();
  auto* music = Make("MusicSlider")->AddComponent<Slider>();
  auto* effects = Make("SfxSlider")->AddComponent<Slider>();
  int notified = 0;
  music->onValueChanged.AddListener(this, [&] { ++notified; });
  effects->onValueChanged.AddListener(this, [&] { ++notified; });
  // Wired by hand instead of through Create, because the group names must stay empty and the
  // sliders and music must be set before activation.
  GameObject* go = Make("SoundManager");
  world->BeginBuild();
  auto* sm = go->AddComponent<SoundManager>();
  sm->masterMixer = mixer;
  sm->musicSourceA = a;
  sm->musicSourceB = b;
  sm->backgroundMusic = test::Tone("theme", 300, 5);
  sm->musicSlider = music;
  sm->sfxSlider = effects;
  world->EndBuild();
  world->ActivateBuilt({go});
  Step();
  EXPECT_EQ(b->clip(), sm->backgroundMusic);
  EXPECT_TRUE(b->isPlaying());
  EXPECT_TRUE(b->loop());
  EXPECT_FLOAT_EQ(music->value(), 0.6f);
  EXPECT_FLOAT_EQ(effects->value(), 0.3f);
  // A notification would make filling in the sliders look like a change by the player.
  EXPECT_EQ(notified, 0);
  // No groups named: no group lines.
  EXPECT_FALSE(log.ContainsSubstring("Group volume set to"));
}

TEST_F(SoundManagerTest, ASecondManagerDestroysItsOwnObjectAndTheFirstPlaysOn) {
  Build();
  SoundManager* first = Create();
  first->PlayMusic(test::Tone("theme", 300, 5), true, 0.0f);
  Step();
  // The first manager wrote the same group lines, which would hide whether the second one started.
  log.Clear();

  Scene* next = world->CreateScene("Next");
  world->SetActiveScene(next);
  GameObject* secondObject = Make("SoundManager");
  SoundManager* second = Create(secondObject);
  EXPECT_TRUE(secondObject->IsDestroyRequested());
  EXPECT_EQ(SoundManager::Instance(), first);
  // The object is only marked for destruction until the next step. The Ref turns empty once it is
  // gone, where a plain pointer would dangle.
  Ref<GameObject> gone = secondObject;
  Step();
  EXPECT_FALSE(gone);
  (void)second;
  EXPECT_FALSE(log.ContainsSubstring("Group volume set to"));  // the second never started
  EXPECT_TRUE(b->isPlaying());
  world->UnloadSceneNow(scene);
  EXPECT_EQ(SoundManager::Instance(), first);
}

}  // namespace
}  // namespace hw
