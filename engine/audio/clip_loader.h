#pragma once
// Loading clips from files: WAV (PCM 8- or 16-bit, mono or stereo) and Ogg Vorbis.
// A file that cannot be read or decoded gives a null clip and an error text naming
// the file and what is wrong; nothing throws.
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace hw {

struct ClipLoadResult {
  AudioClipPtr clip;   // null on failure
  std::string error;   // empty on success
  explicit operator bool() const { return clip != nullptr; }
};

// Picks the decoder by content (RIFF/WAVE or OggS), not by extension. The clip's
// name is the file name without folder and extension.
ClipLoadResult LoadClip(const std::string& path);

// Decoders over bytes already in memory; `name` becomes the clip's name and is
// used in error texts.
ClipLoadResult DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name);
ClipLoadResult DecodeOgg(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace hw
