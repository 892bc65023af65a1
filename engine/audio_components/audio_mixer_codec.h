#pragma once
// Mixer fields in scene files: the name of a mixer asset ("Main", see
// MixerLibrary), or null for none. An unknown or broken mixer refuses the scene.
#include "engine/audio/audio_mixer.h"
#include "engine/audio_components/mixer_library.h"
#include "engine/scene/field_codec.h"

namespace hw {

template <>
struct IsPlainRecord<AudioMixerPtr> : std::false_type {};

template <>
struct FieldCodec<AudioMixerPtr> {
  static void Read(const Json& j, AudioMixerPtr& out, LoadContext&) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string())
      throw FieldError("expected the name of a mixer asset (as \"Main\"), got " + JsonTypeName(j) +
                       "; a mixer is not a scene object");
    std::string error;
    AudioMixerPtr mixer = MixerLibrary::Load(j.get<std::string>(), &error);
    if (!mixer) throw FieldError(error);
    out = std::move(mixer);
  }
  static Json Write(const AudioMixerPtr& v) { return v ? Json(v->Name()) : Json(nullptr); }
};

}  // namespace hw
