/*
 * Turns a sound file into a clip: the whole file is read under a size cap, its first four bytes
 * pick the decoder, and each failure comes back as a null clip with a text naming the path.
 */
#include "engine/audio/clip_loader.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/file_read.h"

namespace hw {

namespace {
// Larger than any sound file the game has any business loading.
constexpr std::size_t kMaxFileBytes = 256u * 1024u * 1024u;
}

ClipLoadResult LoadClip(const std::string& path) {
  const std::string name = std::filesystem::path(path).stem().string();
  ReadOptions options;
  options.cap = kMaxFileBytes;
  const FileRead file = ReadWholeFile(path, options);
  if (file.status == ReadStatus::TooLarge) return {nullptr, "audio file '" + path + "': too large"};
  if (!file) return {nullptr, "audio file '" + path + "': cannot read (" + file.error + ")"};
  const std::vector<std::uint8_t> bytes(file.bytes.begin(), file.bytes.end());

  ClipLoadResult result;
  // The size test runs first so that memcmp stays inside a file shorter than four bytes, which
  // ends in the error below.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) result = DecodeOgg(bytes, name);
  else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) result = DecodeWav(bytes, name);
  else return {nullptr, "audio file '" + path + "': neither WAV nor Ogg Vorbis"};
  if (!result) result.error += " (file '" + path + "')";
  return result;
}

}  // namespace hw
