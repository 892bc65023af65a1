#pragma once
// Clip fields in scene files: a clip name or a path under content/audio (see
// ClipLibrary), or null for none. A clip that cannot be found or decoded
// refuses the scene with the reason. A clip writes what it was read as, so a
// copy of the object reads it back.
#include "engine/audio/audio_clip.h"
#include "engine/audio_components/clip_library.h"
#include "engine/scene/field_codec.h"

namespace hw {

template <>
struct IsPlainRecord<AudioClipPtr> : std::false_type {};

template <>
struct FieldCodec<AudioClipPtr> {
  static void Read(const Json& j, AudioClipPtr& out, LoadContext&) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) throw FieldError("expected a clip name, got " + JsonTypeName(j));
    if (j.get<std::string>().empty()) {
      out = nullptr;
      return;
    }
    std::string error;
    AudioClipPtr clip = ClipLibrary::Load(j.get<std::string>(), &error);
    if (!clip) throw FieldError(error);
    out = std::move(clip);
  }
  static Json Write(const AudioClipPtr& v) { return v ? Json(ClipLibrary::NameOf(*v)) : Json(nullptr); }
};

}  // namespace hw
