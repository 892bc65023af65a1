/*
 * Describes AudioSourceComponent to the scene registry, once per process. Properties go through
 * the component's getters and setters, while playOnAwake and mixer are bound as plain members.
 */
#include "engine/audio_components/audio_component_types.h"

#include "engine/audio_components/audio_clip_codec.h"
#include "engine/audio_components/audio_mixer_codec.h"
#include "engine/audio_components/audio_source_component.h"
#include "engine/scene/registry.h"

namespace hw {

void RegisterAudioComponentTypes() {
  static bool done = false;
  if (done) return;
  done = true;

  using S = AudioSourceComponent;
  // Storing mixer runs no code; ResolveOutput reads it when the component wakes or when output is
  // set afterwards.
  Registry::Register<S>("AudioSource")
      .Property("clip", &S::clip, &S::SetClip)
      .Property("volume", &S::volume, &S::SetVolume)
      .Property("pitch", &S::pitch, &S::SetPitch)
      .Property("loop", &S::loop, &S::SetLoop)
      .Field("playOnAwake", &S::playOnAwake)
      .Property("spatialBlend", &S::spatialBlend, &S::SetSpatialBlend)
      .Property("output", &S::output, &S::SetOutput)
      .Field("mixer", &S::mixer)
      .Op("Play", &S::Play)
      .Op("Stop", &S::Stop)
      .Op("Pause", &S::Pause)
      .Op("UnPause", &S::UnPause);
}

}  // namespace hw
