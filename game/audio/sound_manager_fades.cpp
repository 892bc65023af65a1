// Music cross-fades and level fades, all on unscaled time so they run while
// the game is frozen.
#include <algorithm>

#include "engine/audio/decibels.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/audio/sound_manager.h"

namespace hw {

void SoundManager::PlayMusic(AudioClipPtr clip, bool loop, float fade) {
  if (!clip) {
    StopMusic();
    return;
  }
  if (fade < 0.0f) fade = defaultMusicFade;
  Ref<AudioSourceComponent> from = usingA ? musicSourceA : musicSourceB;
  Ref<AudioSourceComponent> to = usingA ? musicSourceB : musicSourceA;
  if (!to) return;

  to->SetClip(std::move(clip));
  to->SetLoop(loop);
  to->SetVolume(0.0f);
  to->Play();
  ++StartsOf(!usingA);

  if (from && from->isPlaying() && fade > 0.0f) {
    // Not kept: a later PlayMusic lets this one run to its end.
    StartRoutine(CrossFade(from, usingA, StartsOf(usingA), to, fade));
  } else {
    if (from) from->Stop();
    to->SetVolume(1.0f);
  }
  usingA = !usingA;
}

Routine SoundManager::CrossFade(Ref<AudioSourceComponent> from, bool fromIsA, unsigned fromStarts,
                                Ref<AudioSourceComponent> to, float duration) {
  float t = 0.0f;
  for (;;) {
    if (t >= duration) {
      if (from) {
        if (StartsOf(fromIsA) == fromStarts) from->Stop();
        from->SetVolume(1.0f);
      }
      if (to) to->SetVolume(1.0f);
      co_return;
    }
    t += Time::unscaledDeltaTime();
    const float k = std::clamp(t / duration, 0.0f, 1.0f);
    if (from) from->SetVolume(1.0f - k);
    if (to) to->SetVolume(k);
    co_await NextFrame();
  }
}

void SoundManager::ApplyTemporaryMusicLimit() {
  Log::Info("ApplyTemporaryMusicLimit");
  const float saved = GetMusicVolume01();
  const float target = std::min(saved, 0.1f);
  if (ApproxEqual(saved, target)) return;
  StartMusicVolumeFade(target, tempLimitFadeDuration);
}

void SoundManager::RestoreOriginalMusicVolume() { StartMusicVolumeFade(GetMusicVolume01(), restoreFadeDuration); }

void SoundManager::FadeMusicToZeroForPause() {
  // A second pause keeps the level of the first: it would store the silence.
  if (prePauseMusicTarget01 < 0.0f) prePauseMusicTarget01 = lastAppliedMusicTarget01;
  StartMusicVolumeFade(0.0f, pauseFadeOutDuration);
}

void SoundManager::RestoreMusicAfterPause() {
  const float target = prePauseMusicTarget01 >= 0.0f ? prePauseMusicTarget01 : GetMusicVolume01();
  StartMusicVolumeFade(target, pauseFadeInDuration);
  prePauseMusicTarget01 = -1.0f;
}

void SoundManager::StartMusicVolumeFade(float target01, float duration) {
  if (musicTempFadeRoutine) StopRoutine(musicTempFadeRoutine);
  // From the level heard now, so a fade never jumps first (the saved volume may
  // be far from it: 0.8 saved while a run plays at 0.1).
  const float from = HeardMusicLevel01();
  const float target = std::clamp(target01, 0.0f, 1.0f);
  const float d = std::max(duration, 0.0001f);
  musicTempFadeRoutine = StartRoutine(LevelFade(from, target, d));
  lastAppliedMusicTarget01 = target;
}

Routine SoundManager::LevelFade(float from, float target, float duration) {
  float t = 0.0f;
  for (;;) {
    if (t >= duration) {
      SetMixerDb(MIXER_MUSIC, target);
      musicTempFadeRoutine = {};
      co_return;
    }
    t += Time::unscaledDeltaTime();
    const float k = std::clamp(t / duration, 0.0f, 1.0f);
    SetMixerDb(MIXER_MUSIC, from + (target - from) * k);
    co_await NextFrame();
  }
}

}  // namespace hw
