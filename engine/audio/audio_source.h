#pragma once
// A sound emitter: one clip of its own (Play/Pause/Stop, looping, a playback
// position) plus any number of overlapping one-shots (PlayOneShot), all heard at
//   volume x (one-shot scale) x level of the output mixer group and its parents.
//
// Not a scene component itself; a component owns one and forwards to it. It is
// neither copyable nor movable (the audio system keeps a pointer to it while it
// lives). Works with any output; with no system initialised it makes a silent one.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/math.h"

namespace hw {

class AudioSource {
 public:
  // Overlapping one-shots per source; the next one past this cuts the oldest.
  static constexpr int kMaxOneShots = 16;

  AudioSource();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Changing the clip stops the source's own clip (not its one-shots).
  const AudioClipPtr& Clip() const { return clip_; }
  void SetClip(AudioClipPtr clip);

  // 0..1 (clamped).
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  // Playback rate; 1 = as recorded. The device supports 0.01..8 and plays
  // values outside that at the nearest end; the value set reads back unchanged.
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  // 0 = 2D, 1 = fully 3D; stored for the 3D mix, which is not applied yet.
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  const Vec3& Position() const { return position_; }
  void SetPosition(const Vec3& position) { position_ = position; }
  const AudioMixerGroupPtr& OutputAudioMixerGroup() const { return output_; }
  void SetOutputAudioMixerGroup(AudioMixerGroupPtr group);

  // Starts the clip from the beginning (or from a time set while stopped);
  // restarts it when already playing. Nothing without a clip.
  void Play();
  // Plays `clip` once on a voice of its own, overlapping whatever else this
  // source plays. volumeScale multiplies the source volume (negative reads as 0).
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  // Pause/UnPause hold and resume the clip and all one-shots where they are.
  void Pause();
  void UnPause();
  // Stops the clip and all one-shots; the position goes back to 0.
  void Stop();

  // True while the clip or any one-shot is sounding (false while paused).
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  // Position of the source's own clip in seconds. Set while stopped, it is where
  // the next Play starts.
  float Time() const;
  void SetTime(float seconds);

  // Gain the output hears for the source's own clip.
  float HeardGain() const;
  // Voices in use for one-shots that have not finished yet.
  int ActiveOneShots() const;

  // Called by the audio system.
  void Refresh();
  void ForgetVoices();

 private:
  struct OneShot {
    int voice = -1;
    float scale = 1.0f;
  };
  bool MainActive() const;
  void ApplyGains(float heard);
  void ReclaimOneShots();

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  float spatialBlend_ = 0.0f;
  Vec3 position_{};
  AudioMixerGroupPtr output_;

  int mainVoice_ = -1;
  std::vector<OneShot> oneShots_;
  bool paused_ = false;
  float startTime_ = 0.0f;
  float appliedGain_ = -1.0f;
};

}  // namespace hw
