#pragma once
// Mixers are assets, not scene objects: content/audio/mixers/<Name>.json, read
// once and kept for the rest of the process. Every scene names the mixer it
// routes to ("Main"), so sources and the music manager that outlives a scene
// keep talking to the same groups after any number of scene loads.
//
// File format: groups in order, the first is the root (no parent); a group may
// expose its volume as a named decibel parameter.
//   {"groups": [{"name": "Master", "exposed": "MasterVol"},
//               {"name": "Music", "parent": "Master", "exposed": "MusicVol"}]}
//
// Lifetime: one mixer per file for the process; Clear() (tests that switch
// content folders) forgets them, while sources keep the groups they hold.
#include <string>
#include <string_view>

#include "engine/audio/audio_mixer.h"

namespace hw {

class MixerLibrary {
 public:
  // The mixer of sources that name none.
  static constexpr const char* kDefaultName = "Main";

  // Null, with the reason in *error when given, for a name that is not a plain
  // file name, a missing file or a malformed one. A failed load is not kept.
  static AudioMixerPtr Load(std::string_view name, std::string* error = nullptr);
  static void Clear();
};

}  // namespace hw
