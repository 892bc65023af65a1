#pragma once
// The short effects of a play scene: ring steps rising with the streak, coins
// with a least spacing, misses, combo, checkpoint, finish, craft start, crash,
// revival countdown, the crash's low impact and button presses. Effects go round a small pool of voices so overlapping
// ones do not cut each other off; spacing counts unscaled time.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio_components/audio_source_component.h"
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "game/player/craft_effects.h"

namespace hw {

class RingSfxController : public CraftSounds {
 public:
  Ref<AudioSourceComponent> audioSource;
  int voices = 6;
  std::vector<Ref<AudioSourceComponent>> voiceSources;
  int nextVoiceIdx = 0;
  std::vector<AudioClipPtr> ringClips = std::vector<AudioClipPtr>(5);
  AudioClipPtr coinClip;
  AudioClipPtr coin5xClip;
  AudioClipPtr coin10xClip;
  AudioClipPtr explodeClip;
  AudioClipPtr RingOutClip;
  AudioClipPtr RingFallClip;
  AudioClipPtr ComboSound;
  AudioClipPtr ComboSound2;
  AudioClipPtr ComboSoundFail;
  AudioClipPtr CheckpointSound;
  AudioClipPtr ObjectToDisableMove;
  AudioClipPtr LevelComplete;
  AudioClipPtr countdownTick;
  AudioClipPtr countdownEnd;
  float pitchJitter = 0.0f;
  float minInterval = 0.0f;
  float lastPlayTime = 0.0f;
  float coinMinInterval = 0.05f;
  float lastCoinPlayTime = 0.0f;
  AudioClipPtr StartPlayer;
  // A low thump under the crash (felt more than heard), and the press of an
  // on-screen button in a play scene.
  AudioClipPtr impactClip;
  AudioClipPtr buttonClip;

  void Awake() override;

  void PlayRing(int streak, bool comboActive) override;
  void PlayCoin(bool isFiveX) override;
  void PlayCoin10x() override;
  void PlayExplode() override;
  void PlayRingOut() override;
  void PlayRingOutFail() override;
  void PlayRingFall();
  void PlayObjectToDisableMove() override;
  void PlayComboActiveSound() override;
  void PlayStartPlayer() override;
  void PlayLevelComplete() override;
  void PlayCheckpointSound() override;
  void PlayCountdownTick();
  void PlayCountdownEnd();
  void PlayImpact() override;
  void PlayButton();
  void PlayClip(const AudioClipPtr& clip);
  AudioClipPtr SafeGet(int idx) const;

  // Makes the pitch jitter repeatable (tests).
  void SeedRandom(unsigned seed) { rng_.Seed(seed); }

 private:
  void PlaySingle(const AudioClipPtr& clip, const char* label);
  void PlayCoinClip(const AudioClipPtr& clip, const char* label);
  void PlayOn(AudioSourceComponent& v, const AudioClipPtr& clip, float basePitch);

  // The pitch each voice had when the pool was built; jitter varies around it
  // for one effect and never drifts the voice.
  std::vector<float> basePitch_;
  // Seeded from the run seed, so a run repeats.
  Random rng_{Random::NextSeed()};
};

}  // namespace hw
