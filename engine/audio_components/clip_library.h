#pragma once
// Clips by name, as scene files and game code write them:
//   "ring_step_1"            a clip named in content/audio/manifest.json
//   "music/theme.ogg"        a file under content/audio (WAV or Ogg)
// Each file is decoded once and shared; a failed load is not cached, so a file
// that appears later (a build still running) is picked up on the next request.
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace hw {

class ClipLibrary {
 public:
  // Null, with the reason in *error when given, for an unknown name, a path
  // that leaves content/audio, or a file that does not decode.
  static AudioClipPtr Load(std::string_view nameOrPath, std::string* error = nullptr);
  // What Load was first given for this clip (a name or a path; Load reads it back
  // as the same clip), or the clip's own name for one the library did not load.
  // Copies of scene objects write clips so.
  static std::string NameOf(const AudioClip& clip);
  // Drops every cached clip and the manifest (tests that switch content folders).
  static void Clear();
};

}  // namespace hw
