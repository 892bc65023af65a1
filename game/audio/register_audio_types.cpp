/*
 * Makes the game's sound classes known to the scene registry under fixed text names. Each class
 * gets one chained Register call that ties a name to a member: Field for data that scene files may
 * fill, Op for methods that can be called by name. The engine's own audio types are registered in
 * the same pass, so one call covers everything. A static flag makes repeat calls return at once.
 */
#include "game/audio/register_audio_types.h"

#include "engine/audio_components/audio_clip_codec.h"
#include "engine/audio_components/audio_mixer_codec.h"
#include "engine/audio_components/audio_component_types.h"
#include "engine/scene/registry.h"
#include "game/audio/ring_sfx_controller.h"
#include "game/audio/sound_manager.h"

namespace hw {

// The quoted names are the contract with scene data, while the member pointers follow the C++
// code. A member can be renamed freely as long as its string stays, but changing a string cuts off
// scenes that still use the old one.
void RegisterAudioTypes() {
  static bool done = false;
  if (done) return;
  // Set before any registering starts, so a call that came back here from within the registration
  // would return instead of registering the same names twice.
  done = true;
  RegisterAudioComponentTypes();

  using M = SoundManager;
  // The list mixes settings such as the fade durations with running state such as usingA and
  // lastAppliedMusicTarget01. PlayMusic, PlaySFX and the two slider handlers ending in Safe have
  // no entry, so they are reached from C++ and not by name through this table.
  Registry::Register<M>("SoundManager")
      .Field("masterMixer", &M::masterMixer)
      .Field("musicGroup", &M::musicGroup)
      .Field("sfxGroup", &M::sfxGroup)
      .Field("musicSourceA", &M::musicSourceA)
      .Field("musicSourceB", &M::musicSourceB)
      .Field("defaultMusicFade", &M::defaultMusicFade)
      .Field("usingA", &M::usingA)
      .Field("sfxSource", &M::sfxSource)
      .Field("backgroundMusic", &M::backgroundMusic)
      .Field("playOnStart", &M::playOnStart)
      .Field("musicSlider", &M::musicSlider)
      .Field("sfxSlider", &M::sfxSlider)
      .Field("tempLimitFadeDuration", &M::tempLimitFadeDuration)
      .Field("restoreFadeDuration", &M::restoreFadeDuration)
      .Field("pauseFadeOutDuration", &M::pauseFadeOutDuration)
      .Field("pauseFadeInDuration", &M::pauseFadeInDuration)
      .Field("prePauseMusicTarget01", &M::prePauseMusicTarget01)
      .Field("lastAppliedMusicTarget01", &M::lastAppliedMusicTarget01)
      .Op("SetMusicVolume01", &M::SetMusicVolume01)
      .Op("SetSfxVolume01", &M::SetSfxVolume01)
      .Op("OnMusicSliderChanged", &M::OnMusicSliderChanged)
      .Op("OnSfxSliderChanged", &M::OnSfxSliderChanged)
      .Op("OnMusicSliderChangedInt", &M::OnMusicSliderChangedInt)
      .Op("OnSfxSliderChangedInt", &M::OnSfxSliderChangedInt)
      .Op("StopMusic", &M::StopMusic)
      .Op("PauseMusic", &M::PauseMusic)
      .Op("ResumeMusic", &M::ResumeMusic)
      .Op("ApplyTemporaryMusicLimit", &M::ApplyTemporaryMusicLimit)
      .Op("RestoreOriginalMusicVolume", &M::RestoreOriginalMusicVolume)
      .Op("FadeMusicToZeroForPause", &M::FadeMusicToZeroForPause)
      .Op("RestoreMusicAfterPause", &M::RestoreMusicAfterPause);

  using R = RingSfxController;
  // A new clip member needs its own Field line here, or scenes cannot fill it and its effect stays
  // silent. voiceSources is left out because Awake overwrites it. nextVoiceIdx is listed, so
  // loaded data can give it any integer, which PlayClip wraps into range. PlayRing, which needs
  // the streak and the combo state, has no Op.
  Registry::Register<R>("RingSfxController")
      .Field("audioSource", &R::audioSource)
      .Field("voices", &R::voices)
      .Field("nextVoiceIdx", &R::nextVoiceIdx)
      .Field("ringClips", &R::ringClips)
      .Field("coinClip", &R::coinClip)
      .Field("coin5xClip", &R::coin5xClip)
      .Field("coin10xClip", &R::coin10xClip)
      .Field("explodeClip", &R::explodeClip)
      .Field("RingOutClip", &R::RingOutClip)
      .Field("RingFallClip", &R::RingFallClip)
      .Field("ComboSound", &R::ComboSound)
      .Field("ComboSound2", &R::ComboSound2)
      .Field("ComboSoundFail", &R::ComboSoundFail)
      .Field("CheckpointSound", &R::CheckpointSound)
      .Field("ObjectToDisableMove", &R::ObjectToDisableMove)
      .Field("LevelComplete", &R::LevelComplete)
      .Field("countdownTick", &R::countdownTick)
      .Field("countdownEnd", &R::countdownEnd)
      .Field("pitchJitter", &R::pitchJitter)
      .Field("minInterval", &R::minInterval)
      .Field("coinMinInterval", &R::coinMinInterval)
      .Field("StartPlayer", &R::StartPlayer)
      .Field("impactClip", &R::impactClip)
      .Field("buttonClip", &R::buttonClip)
      .Op("PlayCoin", &R::PlayCoin)
      .Op("PlayCoin10x", &R::PlayCoin10x)
      .Op("PlayExplode", &R::PlayExplode)
      .Op("PlayRingOut", &R::PlayRingOut)
      .Op("PlayRingOutFail", &R::PlayRingOutFail)
      .Op("PlayRingFall", &R::PlayRingFall)
      .Op("PlayObjectToDisableMove", &R::PlayObjectToDisableMove)
      .Op("PlayComboActiveSound", &R::PlayComboActiveSound)
      .Op("PlayStartPlayer", &R::PlayStartPlayer)
      .Op("PlayLevelComplete", &R::PlayLevelComplete)
      .Op("PlayCheckpointSound", &R::PlayCheckpointSound)
      .Op("PlayCountdownTick", &R::PlayCountdownTick)
      .Op("PlayCountdownEnd", &R::PlayCountdownEnd)
      .Op("PlayImpact", &R::PlayImpact)
      .Op("PlayButton", &R::PlayButton);
}

}  // namespace hw
