/*
 * Keeps the music and effects volumes the same in the saved preferences, the mixer and the audio
 * sources, and stops, pauses and resumes the music. Awake claims the single instance, routes the
 * sources to their mixer groups and applies the saved levels; Start applies them again, starts the
 * background music and sets the sliders. Later changes go through SetMusicVolume01 and
 * SetSfxVolume01, which clamp, save and then apply.
 */
#include "game/audio/sound_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/decibels.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/core/single_instance.h"

namespace hw {
namespace {

// The largest float has 39 digits before the point, so 64 bytes hold any value with its sign and
// two decimals.
std::string F2(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

// A saved volume as it may be applied: a store edited by hand or damaged can hold
// NaN or an infinity, which give the default (values outside 0..1 set the mixer
// level as stored; the voices clamp them).
float SavedVolume01(std::string_view key, float def) {
  const float v = Prefs::GetFloat(key, def);
  return std::isfinite(v) ? v : def;
}

}  // namespace

SoundManager* SoundManager::Instance() { return SingleInstance<SoundManager>::Get(); }

// The craft reaches the music manager as RunMusic.
const bool kRunMusicHooked = (
    RunMusic::Instance = []() -> RunMusic* { return SoundManager::Instance(); }, true);

void SoundManager::Awake() {
  // A refused duplicate removes its whole game object and returns at once, before it can reroute
  // sources or touch the mixer.
  if (!SingleInstance<SoundManager>::Claim(this)) {
    Destroy(gameObject());
    return;
  }
  DontDestroyOnLoad(gameObject());

  // Both music sources go to the same group, so it does not matter which of them carries the
  // current track. A null group leaves their routing as it was.
  if (AudioMixerGroupPtr music = ResolveGroup(musicGroup)) {
    if (musicSourceA) musicSourceA->SetOutputAudioMixerGroup(music);
    if (musicSourceB) musicSourceB->SetOutputAudioMixerGroup(music);
  }
  if (AudioMixerGroupPtr sfx = ResolveGroup(sfxGroup); sfx && sfxSource) sfxSource->SetOutputAudioMixerGroup(sfx);

  ApplySavedVolumes();
  // Holds the saved value without clamping: a stored 1.5 stays 1.5 here, while the sources get 1.
  lastAppliedMusicTarget01 = GetMusicVolume01();
}

void SoundManager::Start() {
  ApplySavedVolumes();
  if (!musicGroup.empty()) {
    const float m = GetMusicVolume01();
    SetMixerDb(MIXER_MUSIC, m);
    Log::Info("Music Group volume set to: " + F2(m) + " (PlayerPrefs: " + F2(Prefs::GetFloat(PP_MUSIC, m)) + ")");
  }
  if (!sfxGroup.empty()) {
    const float s = GetSfxVolume01();
    SetMixerDb(MIXER_SFX, s);
    Log::Info("SFX Group volume set to: " + F2(s) + " (PlayerPrefs: " + F2(Prefs::GetFloat(PP_SFX, s)) + ")");
  }
  if (playOnStart && backgroundMusic) PlayMusic(backgroundMusic, true, -1.0f);
  // Set without notifying, so that showing the saved level does not run a change handler that
  // would save it again.
  if (musicSlider) musicSlider->SetValueWithoutNotify(GetMusicVolume01());
  if (sfxSlider) sfxSlider->SetValueWithoutNotify(GetSfxVolume01());
}

AudioMixerGroupPtr SoundManager::ResolveGroup(const std::string& name) const {
  if (name.empty() || !masterMixer) return nullptr;
  return masterMixer->FindGroup(name);
}

// Sets the source volumes as well as the mixer levels, so the saved setting still takes effect
// without a masterMixer, when SetMixerDb does nothing.
void SoundManager::ApplySavedVolumes() {
  const float m = GetMusicVolume01();
  const float s = GetSfxVolume01();
  SetMixerDb(MIXER_MUSIC, m);
  SetMixerDb(MIXER_SFX, s);
  if (musicSourceA) musicSourceA->SetVolume(Clamp01(m));
  if (musicSourceB) musicSourceB->SetVolume(Clamp01(m));
  if (sfxSource) sfxSource->SetVolume(Clamp01(s));
}

float SoundManager::GetMusicVolume01() const { return SavedVolume01(keys::kMusicVolume, keys::kDefaultMusicVolume); }

float SoundManager::GetSfxVolume01() const { return SavedVolume01(keys::kSfxVolume, keys::kDefaultSfxVolume); }

void SoundManager::SetMusicVolume01(float value01) {
  // A NaN from a broken caller would poison the saved value for good.
  if (std::isnan(value01)) {
    Log::Warning("Music volume ignored: not a number");
    return;
  }
  // Clamped once up front so that the preference, mixer, sources and lastAppliedMusicTarged01 all
  // get the same number: 1.3 is saved and applied as 1.
  const float v = Clamp01(value01);
  Prefs::SetFloat(keys::kMusicVolume, v);
  Prefs::Flush();
  SetMixerDb(MIXER_MUSIC, v);
  if (musicSourceA) musicSourceA->SetVolume(v);
  if (musicSourceB) musicSourceB->SetVolume(v);
  lastAppliedMusicTarget01 = v;
  Log::Info("Music volume changed to: " + F2(v) + " and saved to PlayerPrefs");
}

void SoundManager::SetSfxVolume01(float value01) {
  if (std::isnan(value01)) {
    Log::Warning("SFX volume ignored: not a number");
    return;
  }
  const float v = Clamp01(value01);
  Prefs::SetFloat(keys::kSfxVolume, v);
  Prefs::Flush();
  SetMixerDb(MIXER_SFX, v);
  if (sfxSource) sfxSource->SetVolume(v);
  Log::Info("SFX volume changed to: " + F2(v) + " and saved to PlayerPrefs");
}

// A whole number can only mean off or full here: -3 gives 0, and 50 gives 1 rather than half.
void SoundManager::OnMusicSliderChangedInt(int value) { SetMusicVolume01(static_cast<float>(std::clamp(value, 0, 1))); }

void SoundManager::OnSfxSliderChangedInt(int value) { SetSfxVolume01(static_cast<float>(std::clamp(value, 0, 1))); }

// Reads the level from the slider itself instead of taking it as an argument; a null slider
// changes nothing.
void SoundManager::OnMusicSliderChangedSafe(Slider* slider) {
  if (slider) SetMusicVolume01(slider->value());
}

void SoundManager::OnSfxSliderChangedSafe(Slider* slider) {
  if (slider) SetSfxVolume01(slider->value());
}

void SoundManager::SetMixerDb(const std::string& param, float value01) {
  if (!masterMixer) return;
  masterMixer->SetFloat(param, LinearToDecibels(value01));
}

// Reads back what the mixer holds now, which differs from the saved setting whenever the parameter
// was moved without saving. Without a mixer, or when the parameter cannot be read, the saved
// setting stands in.
float SoundManager::HeardMusicLevel01() const {
  float db = 0.0f;
  if (!masterMixer || !masterMixer->GetFloat(MIXER_MUSIC, db)) return GetMusicVolume01();
  return DecibelsToLinear(db);
}

// The limit itself is excluded: 0.500 and 0.501 count as equal, 0.500 and 0.503 do not.
bool SoundManager::ApproxEqual(float a, float b) { return std::fabs(a - b) < 0.002f; }

void SoundManager::StopMusic() {
  if (musicSourceA) musicSourceA->Stop();
  if (musicSourceB) musicSourceB->Stop();
}

void SoundManager::PauseMusic() {
  if (musicSourceA) musicSourceA->Pause();
  if (musicSourceB) musicSourceB->Pause();
}

void SoundManager::ResumeMusic() {
  if (musicSourceA) musicSourceA->UnPause();
  if (musicSourceB) musicSourceB->UnPause();
}

void SoundManager::PlaySFX(const AudioClipPtr& clip, float pitch) {
  if (!clip || !sfxSource) return;
  // The pitch belongs to the one shared source and is not put back afterwards, so each call has to
  // pass the pitch it wants.
  sfxSource->SetPitch(pitch);
  sfxSource->PlayOneShot(clip);
}

}  // namespace hw
