/*
 * Plays effects through RingSfxController and checks which clip lands on which voice, mostly by
 * reading its log. An effect request picks a clip, may be dropped by a spacing rule, then goes
 * through PlayClip to the next voice in the pool. The fixture builds a controller with named test
 * clips, lets a second pass and clears the log, so a test starts outside the spacing windows.
 * Tests that need special fields on waking build the object themselves.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio_components/audio_source_component.h"
#include "engine/core/transform.h"
#include "game/audio/ring_sfx_controller.h"
#include "tests/game/audio/audio_game_fixture.h"

namespace hw {
namespace {

class RingSfxTest : public test::AudioGameTest {
 protected:
  // A controller on an object with an audio source; fields set before it wakes.
  RingSfxController* Create(int voices = 6, bool withSource = true) {
    GameObject* go = Make("Sfx");
    // Between BeginBuild and ActivateBuilt the components do not wake, so voices and the clips are
    // in place when the controller makes its pool.
    world->BeginBuild();
    if (withSource) main = go->AddComponent<AudioSourceComponent>();
    auto* c = go->AddComponent<RingSfxController>();
    c->voices = voices;
    // Clips are named by slot, so the log shows which slot was used: ring0 is streak 1 and ring4
    // is streak 5.
    for (int i = 0; i < 5; ++i) c->ringClips[static_cast<std::size_t>(i)] = test::Tone("ring" + std::to_string(i));
    c->coinClip = test::Tone("coin1");
    c->coin5xClip = test::Tone("coin5");
    c->coin10xClip = test::Tone("coin10");
    world->EndBuild();
    world->ActivateBuilt({go});
    Step(60);  // one second in, clear of the spacing windows
    log.Clear();
    return c;
  }
  // Keeps only the lines written when a voice starts. The "Playing:" and "PlayClip called with"
  // lines are left out, so the size of the result is the number of effects that really played.
  std::vector<std::string> PlayedLines() const {
    std::vector<std::string> out;
    for (const auto& l : log.Lines())
      if (l.text.rfind("[RingSfx] Played on", 0) == 0) out.push_back(l.text);
    return out;
  }

  // Set by Create only when it adds a source, and it refers to the most recent controller's
  // object.
  AudioSourceComponent* main = nullptr;
};

TEST_F(RingSfxTest, PoolIsTheMainVoicePlusChildVoicesLikeIt) {
  GameObject* go = Make("Sfx");
  world->BeginBuild();
  auto* src = go->AddComponent<AudioSourceComponent>();
  auto group = AudioMixer::CreateDefault()->FindGroup("SFX");
  // Group, blend and volume are set before waking, because the child voices copy them when the
  // pool is made.
  src->SetOutputAudioMixerGroup(group);
  src->SetSpatialBlend(0.25f);
  src->SetVolume(0.6f);
  auto* c = go->AddComponent<RingSfxController>();
  world->EndBuild();
  world->ActivateBuilt({go});

  // The default is six voices: the object's own source as voice 0 and five children, named from
  // SFXVoice_1.
  ASSERT_EQ(c->voiceSources.size(), 6u);
  EXPECT_EQ(c->voiceSources[0].Get(), src);
  EXPECT_EQ(c->audioSource.Get(), src);
  ASSERT_EQ(go->transform()->childCount(), 5);
  for (int i = 1; i < 6; ++i) {
    SCOPED_TRACE(i);
    AudioSourceComponent* v = c->voiceSources[static_cast<std::size_t>(i)].Get();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->gameObject()->name(), "SFXVoice_" + std::to_string(i));
    EXPECT_EQ(v->transform()->parent(), go->transform());
    EXPECT_EQ(v->outputAudioMixerGroup(), group);
    EXPECT_FLOAT_EQ(v->spatialBlend(), 0.25f);
    EXPECT_FLOAT_EQ(v->volume(), 0.6f);
    EXPECT_FALSE(v->loop());
    EXPECT_FALSE(v->isPlaying());
  }
}

TEST_F(RingSfxTest, PoolSizeBelowOneIsTheMainVoiceAlone) {
  // 0 and -3 are raised to 1, so the pool is never empty while a source exists.
  for (int voices : {0, -3, 1}) {
    SCOPED_TRACE(voices);
    RingSfxController* c = Create(voices);
    ASSERT_EQ(c->voiceSources.size(), 1u);
    EXPECT_EQ(c->voiceSources[0].Get(), main);
    c->PlayClip(c->coinClip);
    c->PlayClip(c->coinClip);
    EXPECT_EQ(PlayedLines(), (std::vector<std::string>{"[RingSfx] Played on voice 0: coin1",
                                                       "[RingSfx] Played on voice 0: coin1"}));
    // The object goes before the next round, which creates another controller.
    Destroy(c->gameObject());
    Step();
  }
}

TEST_F(RingSfxTest, EffectsGoRoundTheVoicesAndTheSeventhCutsTheFirst) {
  RingSfxController* c = Create();
  // Seven effects on six voices: the sixth (i = 5) is ring0 on voice 5, and the seventh (i = 6)
  // wraps to voice 0 with ring1.
  for (int i = 0; i < 7; ++i) c->PlayClip(c->ringClips[static_cast<std::size_t>(i % 5)]);
  const auto played = PlayedLines();
  ASSERT_EQ(played.size(), 7u);
  EXPECT_EQ(played[5], "[RingSfx] Played on voice 5: ring0");
  EXPECT_EQ(played[6], "[RingSfx] Played on voice 0: ring1");
  // The index names the voice for the next effect, so after wrapping onto voice 0 it is 1.
  EXPECT_EQ(c->nextVoiceIdx, 1);
  EXPECT_TRUE(log.Contains("[RingSfx] PlayClip called with: ring1"));
  // Voice 0 now plays the seventh effect from its start; voice 1 still the second.
  EXPECT_EQ(main->clip(), c->ringClips[1]);
  EXPECT_TRUE(main->isPlaying());
  // This is also ring1, because the second effect used slot 1 as well.
  EXPECT_EQ(c->voiceSources[1]->clip(), c->ringClips[1]);
  EXPECT_EQ(c->voiceSources[5]->clip(), c->ringClips[0]);
  EXPECT_FALSE(c->voiceSources[5]->loop());
}

TEST_F(RingSfxTest, WithoutAudioSourceEverythingIsSilentAndUnlogged) {
  RingSfxController* c = Create(6, false);
  EXPECT_TRUE(c->voiceSources.empty());
  EXPECT_EQ(c->gameObject()->transform()->childCount(), 0);
  // Gives the effects clips, so the silence comes from the missing source and not from empty
  // slots.
  c->ComboSound = c->ComboSound2 = c->explodeClip = test::Tone("x");
  c->PlayRing(1, false);
  c->PlayCoin(false);
  c->PlayCoin10x();
  c->PlayExplode();
  c->PlayComboActiveSound();
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RingSfxTest, RingStepsPickTheirSlotByStreakAndComboUsesTheFifth) {
  RingSfxController* c = Create();
  struct Case {
    int streak;
    bool combo;
    const char* line;
    const char* played;
  };
  // The streak is held to 1 to 5 and the slot is one less: 0 becomes 1 and plays ring0, 9 becomes
  // 5 and plays ring4. An active combo ignores the streak and takes the fifth slot. The log shows
  // both the given and the held value.
  const Case cases[] = {
      {0, false, "[RingSfx] Playing: Ring 0 (streak 1) - ring0", "ring0"},
      {1, false, "[RingSfx] Playing: Ring 1 (streak 1) - ring0", "ring0"},
      {3, false, "[RingSfx] Playing: Ring 3 (streak 3) - ring2", "ring2"},
      {9, false, "[RingSfx] Playing: Ring 9 (streak 5) - ring4", "ring4"},
      {2, true, "[RingSfx] Playing: 5th ring (combo active) - ring4", "ring4"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    log.Clear();
    // No frame passes between cases, so the default minInterval must let rings follow each other
    // at once.
    c->PlayRing(k.streak, k.combo);
    EXPECT_TRUE(log.Contains(k.line));
    ASSERT_EQ(PlayedLines().size(), 1u);
    EXPECT_NE(PlayedLines()[0].find(k.played), std::string::npos);
  }
}

TEST_F(RingSfxTest, EmptyRingSlotsLogButPlayNothing) {
  RingSfxController* c = Create();
  c->ringClips[2] = nullptr;
  c->PlayRing(3, false);
  // An empty slot still logs its choice, with nothing after the dash, but no voice starts.
  EXPECT_TRUE(log.Contains("[RingSfx] Playing: Ring 3 (streak 3) - "));
  // The fifth slot no longer exists. Both the combo and a streak of 7, held to 5, now ask for
  // index 4 of 3 entries.
  c->ringClips.resize(3);
  c->PlayRing(5, true);
  EXPECT_TRUE(log.Contains("[RingSfx] Playing: 5th ring (combo active) - "));
  c->PlayRing(7, false);
  EXPECT_TRUE(log.Contains("[RingSfx] Playing: Ring 7 (streak 5) - "));
  EXPECT_TRUE(PlayedLines().empty());
  EXPECT_EQ(c->SafeGet(2), nullptr);
  EXPECT_EQ(c->SafeGet(1), c->ringClips[1]);
  // Indexes past the end or below zero give null instead of reading outside the list.
  EXPECT_EQ(c->SafeGet(3), nullptr);
  EXPECT_EQ(c->SafeGet(-1), nullptr);
}

TEST_F(RingSfxTest, RingSoundsKeepTheirSpacingAfterAnyEffect) {
  RingSfxController* c = Create();
  c->minInterval = 0.2f;
  c->explodeClip = test::Tone("boom");
  // An explosion also starts the spacing that rings have to keep.
  c->PlayExplode();
  Step(6);  // 0.1 s
  log.Clear();
  c->PlayRing(1, false);
  // A ring that comes too soon is dropped without a log line, unlike a blocked coin.
  EXPECT_TRUE(log.Lines().empty());
  // 13 frames at 60 per second are about 0.217 s since the explosion, just over the 0.2 s spacing.
  Step(7);
  c->PlayRing(1, false);
  EXPECT_EQ(PlayedLines().size(), 1u);
}

TEST_F(RingSfxTest, CoinsCloserThanTheSpacingAreBlocked) {
  RingSfxController* c = Create();
  c->PlayCoin(false);
  EXPECT_TRUE(log.Contains("[RingSfx] Playing: Normal Coin - coin1"));
  // 0.03 s is inside the 0.05 s spacing, so the next coin is blocked and the block is logged.
  Step(1, 0.03f);
  c->PlayCoin(true);
  EXPECT_TRUE(log.Contains("[RingSfx] Coin blocked by coinMinInterval (0.050s)"));
  EXPECT_FALSE(log.ContainsSubstring("5x Coin"));
  Step(1, 0.03f);  // 0.06 s after the first
  // Plays because spacing counts from the last coin that sounded. Had the blocked one restarted
  // it, only 0.03 s would have passed.
  c->PlayCoin(true);
  EXPECT_TRUE(log.Contains("[RingSfx] Playing: 5x Coin - coin5"));
  EXPECT_EQ(PlayedLines().size(), 2u);
  // Spacing counts real time: it holds while frozen.
  Time::setTimeScale(0.0f);
  c->PlayCoin10x();
  // The second block shows that 10x coins share the spacing with the other coins.
  EXPECT_EQ(log.Count("[RingSfx] Coin blocked by coinMinInterval (0.050s)"), 2);
}

TEST_F(RingSfxTest, CoinClipChoiceAndFallbacks) {
  struct Case {
    bool c1, c5, c10;
    bool tenX;  // else a 5x coin
    const char* line;
    const char* played;  // empty: nothing plays
  };
  // A 10x coin falls back to the 5x clip and then to the normal one. A 5x coin has no fallback,
  // even when the others are set.
  const Case cases[] = {
      {true, true, true, true, "[RingSfx] Playing: 10x Coin - coin10", "coin10"},
      {true, true, false, true, "[RingSfx] Playing: 10x Coin - coin5", "coin5"},
      {true, false, false, true, "[RingSfx] Playing: 10x Coin - coin1", "coin1"},
      {false, false, false, true, "[RingSfx] Playing: 10x Coin - ", ""},
      {true, false, true, false, "[RingSfx] Playing: 5x Coin - ", ""},  // no fall-back for 5x
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    RingSfxController* c = Create();
    if (!k.c1) c->coinClip = nullptr;
    if (!k.c5) c->coin5xClip = nullptr;
    if (!k.c10) c->coin10xClip = nullptr;
    // Kept to see whether the call moved the spacing clock, which only a coin with a clip may do.
    const float before = c->lastCoinPlayTime;
    if (k.tenX) c->PlayCoin10x();
    else c->PlayCoin(true);
    EXPECT_TRUE(log.Contains(k.line));
    const auto played = PlayedLines();
    if (*k.played) {
      ASSERT_EQ(played.size(), 1u);
      EXPECT_NE(played[0].find(k.played), std::string::npos);
      EXPECT_GT(c->lastCoinPlayTime, before);
    } else {
      EXPECT_TRUE(played.empty());
      EXPECT_EQ(c->lastCoinPlayTime, before);  // an empty clip does not start the spacing
    }
    Destroy(c->gameObject());
    Step();
  }
}

TEST_F(RingSfxTest, SingleClipOperationsLogAndPlayOnlyWithTheirClip) {
  using Fn = void (RingSfxController::*)();
  // Pairs a clip field with the operation that plays it, through member pointers, so one loop
  // covers them all. A pair may differ in name: PlayRingOutFail plays ComboSoundFail.
  struct Case {
    AudioClipPtr RingSfxController::*clip;
    Fn op;
    const char* label;
  };
  const Case cases[] = {
      {&RingSfxController::explodeClip, &RingSfxController::PlayExplode, "Explode"},
      {&RingSfxController::RingOutClip, &RingSfxController::PlayRingOut, "RingOut"},
      {&RingSfxController::ComboSoundFail, &RingSfxController::PlayRingOutFail, "RingOutFail"},
      {&RingSfxController::RingFallClip, &RingSfxController::PlayRingFall, "RingFall"},
      {&RingSfxController::ObjectToDisableMove, &RingSfxController::PlayObjectToDisableMove, "ObjectToDisableMove"},
      {&RingSfxController::StartPlayer, &RingSfxController::PlayStartPlayer, "StartPlayer"},
      {&RingSfxController::LevelComplete, &RingSfxController::PlayLevelComplete, "LevelComplete"},
      {&RingSfxController::CheckpointSound, &RingSfxController::PlayCheckpointSound, "CheckpointSound"},
      {&RingSfxController::countdownTick, &RingSfxController::PlayCountdownTick, "CountdownTick"},
      {&RingSfxController::countdownEnd, &RingSfxController::PlayCountdownEnd, "CountdownEnd"},
  };
  RingSfxController* c = Create();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    log.Clear();
    (c->*k.op)();
    // Without its clip the operation does not even log, unlike rings and coins with an empty slot.
    EXPECT_TRUE(log.Lines().empty());
    c->*k.clip = test::Tone(std::string("clip_") + k.label);
    (c->*k.op)();
    EXPECT_TRUE(log.Contains(std::string("[RingSfx] Playing: ") + k.label + " - clip_" + k.label));
    // One controller serves all the cases without a Step in between, so these effects are not held
    // apart by a spacing.
    EXPECT_EQ(PlayedLines().size(), 1u);
  }
}

TEST_F(RingSfxTest, ComboStartPlaysBothClipsOnTwoVoicesOrNothing) {
  RingSfxController* c = Create();
  c->ComboSound = test::Tone("combo_a");
  c->PlayComboActiveSound();
  // With only the first of the two clips set, nothing plays and nothing is logged.
  EXPECT_TRUE(log.Lines().empty());
  c->ComboSound2 = test::Tone("combo_b");
  c->PlayComboActiveSound();
  EXPECT_TRUE(log.Contains("[RingSfx] Playing: ComboActiveSound - combo_a"));
  // Starting at voice 0 shows that the refused call used up no voice. The two clips take separate
  // voices, so neither cuts the other.
  EXPECT_EQ(PlayedLines(), (std::vector<std::string>{"[RingSfx] Played on voice 0: combo_a",
                                                     "[RingSfx] Played on voice 1: combo_b"}));
  EXPECT_TRUE(c->voiceSources[0]->isPlaying());
  EXPECT_TRUE(c->voiceSources[1]->isPlaying());
}

TEST_F(RingSfxTest, PitchJitterVariesEachEffectAroundOneWithoutDriftingTheVoice) {
  // With a single voice every effect lands on main, whose pitch can then be read after each one.
  RingSfxController* c = Create(1);
  // A fixed seed gives the same pitches on every run.
  c->SeedRandom(7);
  c->pitchJitter = 0.2f;
  float seen[4];
  for (float& p : seen) {
    c->PlayClip(c->coinClip);
    p = main->pitch();
    // A jitter of 0.2 allows 0.8 to 1.2 around the voice's base pitch of 1. If each effect scaled
    // the previous pitch instead, two high ones could reach 1.2 * 1.2 = 1.44.
    EXPECT_GE(p, 0.8f);
    EXPECT_LE(p, 1.2f);
  }
  EXPECT_FALSE(seen[0] == seen[1] && seen[1] == seen[2] && seen[2] == seen[3]);
  c->pitchJitter = 0.0f;
  c->PlayClip(c->coinClip);
  // With the jitter off the pitch is exactly 1 again, so the earlier effects did not change the
  // base.
  EXPECT_FLOAT_EQ(main->pitch(), 1.0f);
}

}  // namespace
}  // namespace hw
