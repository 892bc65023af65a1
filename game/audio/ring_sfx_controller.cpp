/*
 * Plays short effects through a ring of audio sources built once in Awake. The public Play methods
 * choose a clip, and the ring and coin ones also apply a least spacing; then all go through
 * PlayClip, which takes the next voice in turn, and PlayOn, which restarts that voice with the new
 * clip. Awake has to run first to build the pool; until then PlayClip falls back on audioSource.
 * Without an audioSource the named effects play nothing, though some still raise their sound cue.
 */
#include "game/audio/ring_sfx_controller.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/core/sound_cues.h"

namespace hw {
namespace {

// The clip's name for a log line (empty without a clip), as printf's "%.*s" takes it.
int NameLength(const AudioClipPtr& clip) { return clip ? static_cast<int>(clip->Name().size()) : 0; }
const char* NameText(const AudioClipPtr& clip) { return clip ? clip->Name().data() : ""; }

}  // namespace

// Voice 0 is the existing audioSource and the others are new child objects, so voices = 6 adds
// five children. A setting of 0 or less still gives one voice.
void RingSfxController::Awake() {
  if (!audioSource) audioSource = GetComponent<AudioSourceComponent>();
  if (!audioSource) return;
  const int n = std::max(voices, 1);
  voiceSources.assign(static_cast<std::size_t>(n), nullptr);
  basePitch_.assign(static_cast<std::size_t>(n), 1.0f);
  voiceSources[0] = audioSource;
  basePitch_[0] = audioSource->pitch();
  World* world = World::Current();
  if (!world) return;
  for (int i = 1; i < n; ++i) {
    GameObject* child = world->CreateGameObject("SFXVoice_" + std::to_string(i), transform());
    auto* v = child->AddComponent<AudioSourceComponent>();
    v->playOnAwake = false;
    v->SetLoop(false);
    // Routing, spatial blend and volume are copied once. A later change to audioSource reaches
    // voice 0 alone, so code that changes them at run time must go through voiceSources as well.
    v->SetOutputAudioMixerGroup(audioSource->outputAudioMixerGroup());
    v->SetSpatialBlend(audioSource->spatialBlend());
    v->SetVolume(audioSource->volume());
    voiceSources[static_cast<std::size_t>(i)] = v;
    basePitch_[static_cast<std::size_t>(i)] = v->pitch();
  }
}

void RingSfxController::PlayRing(int streak, bool comboActive) {
  if (!audioSource) return;
  // PlayOn stamps lastPlayTime for every effect, not just rings, so a coin or a crash played
  // within minInterval also holds back a ring. The default of 0 turns this spacing off.
  if (Time::unscaledTime() - lastPlayTime < minInterval) return;
  AudioClipPtr clip;
  if (comboActive) {
    if (ringClips.size() > 4) clip = ringClips[4];
    Log::Format(LogLevel::Info, "[RingSfx] Playing: 5th ring (combo active) - %.*s", NameLength(clip), NameText(clip));
  } else {
    // Streaks count from 1 and the steps stop at the fifth clip: streak 1 gives index 0, streak 3
    // gives 2, streak 9 gives 4, and 0 or less gives 0. If ringClips is shorter than the index
    // needs, the ring is logged but stays silent.
    const int k = std::clamp(streak - 1, 0, 4);
    if (static_cast<std::size_t>(k) < ringClips.size()) clip = ringClips[static_cast<std::size_t>(k)];
    Log::Format(LogLevel::Info, "[RingSfx] Playing: Ring %d (streak %d) - %.*s", streak, k + 1, NameLength(clip),
                NameText(clip));
  }
  if (clip) PlayClip(clip);
}

void RingSfxController::PlayCoinClip(const AudioClipPtr& clip, const char* label) {
  if (!audioSource) return;
  const float now = Time::unscaledTime();
  // Normal, 5x and 10x coins share this one timer. With the default 0.05 s, after a coin at 10.00
  // one at 10.03 is dropped and one at 10.06 plays.
  if (coinMinInterval > now - lastCoinPlayTime) {
    Log::Format(LogLevel::Info, "[RingSfx] Coin blocked by coinMinInterval (%.3fs)",
                static_cast<double>(coinMinInterval));
    return;
  }
  Log::Format(LogLevel::Info, "[RingSfx] Playing: %s - %.*s", label, NameLength(clip), NameText(clip));
  if (clip) {
    PlayClip(clip);
    // Stamped only when a clip was really there, so a coin with no clip does not block the next
    // one.
    lastCoinPlayTime = now;
  }
}

void RingSfxController::PlayCoin(bool isFiveX) {
  PlayCoinClip(isFiveX ? coin5xClip : coinClip, isFiveX ? "5x Coin" : "Normal Coin");
}

void RingSfxController::PlayCoin10x() {
  // Falls back from the 10x clip to the 5x clip and then to the normal one. PlayCoin has no such
  // chain: a 5x coin without its clip is silent.
  const AudioClipPtr& clip = coin10xClip ? coin10xClip : (coin5xClip ? coin5xClip : coinClip);
  PlayCoinClip(clip, "10x Coin");
}

void RingSfxController::PlaySingle(const AudioClipPtr& clip, const char* label) {
  if (!audioSource || !clip) return;
  Log::Format(LogLevel::Info, "[RingSfx] Playing: %s - %.*s", label, NameLength(clip), NameText(clip));
  PlayClip(clip);
}

void RingSfxController::PlayExplode() { PlaySingle(explodeClip, "Explode"); }
void RingSfxController::PlayRingOut() { PlaySingle(RingOutClip, "RingOut"); }
void RingSfxController::PlayRingOutFail() { PlaySingle(ComboSoundFail, "RingOutFail"); }
void RingSfxController::PlayRingFall() { PlaySingle(RingFallClip, "RingFall"); }
void RingSfxController::PlayObjectToDisableMove() { PlaySingle(ObjectToDisableMove, "ObjectToDisableMove"); }
void RingSfxController::PlayStartPlayer() { PlaySingle(StartPlayer, "StartPlayer"); }
void RingSfxController::PlayLevelComplete() { PlaySingle(LevelComplete, "LevelComplete"); }
void RingSfxController::PlayCheckpointSound() {
  // Raised before PlaySingle, which returns early without a source or clip, so the cue goes out
  // even when nothing can be heard.
  sound_cues::Raise(sound_cues::Cue::Checkpoint);
  PlaySingle(CheckpointSound, "CheckpointSound");
}
void RingSfxController::PlayCountdownTick() {
  sound_cues::Raise(sound_cues::Cue::CountdownTick);
  PlaySingle(countdownTick, "CountdownTick");
}
void RingSfxController::PlayCountdownEnd() { PlaySingle(countdownEnd, "CountdownEnd"); }
void RingSfxController::PlayImpact() { PlaySingle(impactClip, "Impact"); }
void RingSfxController::PlayButton() { PlaySingle(buttonClip, "Button"); }

void RingSfxController::PlayComboActiveSound() {
  sound_cues::Raise(sound_cues::Cue::ComboStart);
  if (!audioSource || !ComboSound || !ComboSound2) return;
  Log::Format(LogLevel::Info, "[RingSfx] Playing: ComboActiveSound - %.*s", NameLength(ComboSound),
              NameText(ComboSound));
  // The two clips take neighbouring voices and sound together. With voices = 1 the second would
  // cut off the first. Both must be set, or neither plays.
  PlayClip(ComboSound);
  PlayClip(ComboSound2);
}

void RingSfxController::PlayOn(AudioSourceComponent& v, const AudioClipPtr& clip, float basePitch) {
  if (pitchJitter > 0.0f) {
    // With jitter on, the pitch is drawn around 1, so 0.1 gives 0.9 to 1.1, and basePitch is not
    // used. Setting the pitch afresh for each effect keeps one draw from adding to the last.
    v.SetPitch(1.0f + rng_.Range(-pitchJitter, pitchJitter));
  } else {
    v.SetPitch(basePitch);
  }
  v.Stop();
  v.SetClip(clip);
  v.SetLoop(false);
  v.SetTime(0.0f);
  v.Play();
  lastPlayTime = Time::unscaledTime();
}

// Expects a clip that is set, as the callers here check: a null one would still use up a voice and
// stop what it was playing.
void RingSfxController::PlayClip(const AudioClipPtr& clip) {
  Log::Format(LogLevel::Info, "[RingSfx] PlayClip called with: %.*s", NameLength(clip), NameText(clip));
  if (!voiceSources.empty()) {
    const int count = static_cast<int>(voiceSources.size());
    // The double modulo also brings a negative or too large index into range: with six voices, -1
    // becomes 5 and 8 becomes 2. Once all six have been used, the seventh effect cuts off the
    // first if it is still playing.
    const int idx = ((nextVoiceIdx % count) + count) % count;
    nextVoiceIdx = (idx + 1) % count;
    AudioSourceComponent* v = voiceSources[static_cast<std::size_t>(idx)].Get();
    // A voice destroyed from outside is skipped rather than played on.
    if (!v) return;
    const float base = static_cast<std::size_t>(idx) < basePitch_.size() ? basePitch_[static_cast<std::size_t>(idx)] : v->pitch();
    PlayOn(*v, clip, base);
    Log::Format(LogLevel::Info, "[RingSfx] Played on voice %d: %.*s", idx, NameLength(clip), NameText(clip));
  } else if (audioSource) {
    PlayOn(*audioSource, clip, audioSource->pitch());
    Log::Format(LogLevel::Info, "[RingSfx] Played on main AudioSource: %.*s", NameLength(clip), NameText(clip));
  }
}

// Null can mean an index out of range or a slot with no clip, since ringClips starts as five empty
// entries.
AudioClipPtr RingSfxController::SafeGet(int idx) const {
  if (idx < 0 || static_cast<std::size_t>(idx) >= ringClips.size()) return nullptr;
  return ringClips[static_cast<std::size_t>(idx)];
}

}  // namespace hw
