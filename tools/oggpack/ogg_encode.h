#pragma once
// Ogg Vorbis encoding of decoded clips, for the browser build's download (the
// generated sounds are WAV on desktop; the page ships them compressed).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace hw::oggpack {

// Variable-bitrate Vorbis at `quality` (-0.1 .. 1.0). Empty, with the reason in
// *error, when the encoder refuses the clip's rate or channels.
std::vector<std::uint8_t> EncodeOgg(const AudioClip& clip, float quality, std::string* error = nullptr);

// Reads `inDir`/manifest.json, encodes every WAV clip it lists to Ogg in `outDir`
// and writes a manifest there naming the .ogg files (everything else unchanged).
// False with the reason when a clip cannot be read or written.
bool PackFolder(const std::string& inDir, const std::string& outDir, float quality, std::string* error);

}  // namespace hw::oggpack
