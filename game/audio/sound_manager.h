#pragma once
// The music and volume manager: one per process, kept across scene loads. Two
// music voices cross-fade on unscaled time; the music and effects volumes live
// in the preference store and drive the mixer's "MusicVol" and "SfxVol" levels
// in decibels; level fades lower the music while a run is flown, silence it
// while paused and bring it back on the result screens.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio_components/audio_source_component.h"
#include "engine/core/component.h"
#include "engine/ui/slider.h"
#include "game/player/craft_run.h"

namespace hw {

class SoundManager : public Component, public RunMusic {
 public:
  static constexpr const char* PP_MUSIC = "SM_Music01";
  static constexpr const char* PP_SFX = "SM_Sfx01";
  static constexpr const char* MIXER_MUSIC = "MusicVol";
  static constexpr const char* MIXER_SFX = "SfxVol";

  // A mixer asset by name (MixerLibrary): it outlives every scene, as this manager does.
  AudioMixerPtr masterMixer;
  // Group names of masterMixer ("Music", "SFX"); empty = not set.
  std::string musicGroup;
  std::string sfxGroup;
  Ref<AudioSourceComponent> musicSourceA;
  Ref<AudioSourceComponent> musicSourceB;
  float defaultMusicFade = 0.5f;
  bool usingA = true;
  Ref<AudioSourceComponent> sfxSource;
  AudioClipPtr backgroundMusic;
  bool playOnStart = true;
  Ref<Slider> musicSlider;
  Ref<Slider> sfxSlider;
  RoutineHandle musicTempFadeRoutine;
  float tempLimitFadeDuration = 0.35f;
  float restoreFadeDuration = 0.45f;
  float pauseFadeOutDuration = 0.25f;
  float pauseFadeInDuration = 0.25f;
  float prePauseMusicTarget01 = -1.0f;
  float lastAppliedMusicTarget01 = 1.0f;

  // The single instance, or null before the first is created.
  static SoundManager* Instance();

  void Awake() override;
  void Start() override;

  float GetMusicVolume01() const;
  float GetEffectiveMusicVolume() const { return GetMusicVolume01(); }
  float GetSfxVolume01() const;
  void SetMusicVolume01(float value01);
  void SetSfxVolume01(float value01);

  void OnMusicSliderChanged(float value01) { SetMusicVolume01(value01); }
  void OnSfxSliderChanged(float value01) { SetSfxVolume01(value01); }
  void OnMusicSliderChangedInt(int value);
  void OnSfxSliderChangedInt(int value);
  void OnMusicSliderChangedSafe(Slider* slider);
  void OnSfxSliderChangedSafe(Slider* slider);

  void SetMixerDb(const std::string& param, float value01);

  void PlayMusic(AudioClipPtr clip, bool loop, float fade);
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();
  void PlaySFX(const AudioClipPtr& clip, float pitch);

  void ApplyTemporaryMusicLimit() override;
  void RestoreOriginalMusicVolume();
  void FadeMusicToZeroForPause();
  void RestoreMusicAfterPause();
  void StartMusicVolumeFade(float target01, float duration);

  static bool ApproxEqual(float a, float b);

 private:
  void ApplySavedVolumes();
  // The music level the mixer plays at now (the saved volume without a mixer).
  float HeardMusicLevel01() const;
  AudioMixerGroupPtr ResolveGroup(const std::string& name) const;
  Routine CrossFade(Ref<AudioSourceComponent> from, bool fromIsA, unsigned fromStarts, Ref<AudioSourceComponent> to,
                    float duration);
  unsigned& StartsOf(bool voiceA) { return voiceA ? startsA_ : startsB_; }

  // How often PlayMusic started each voice: a cross-fade that ends after a later
  // PlayMusic took its outgoing voice again must not stop the new music.
  unsigned startsA_ = 0;
  unsigned startsB_ = 0;
  Routine LevelFade(float from, float target, float duration);
};

}  // namespace hw
