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
  // Drops every cached clip and the manifest (tests that switch content folders).
  static void Clear();
};

}  // namespace hw
