/*
 * Reads a whole sound file into memory, then hands the bytes to the decoder chosen by their first
 * four characters. Size and read problems return early with the path in the text, and decoder
 * errors get the path appended at the end.
 */
#include "engine/audio/clip_loader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace hw {

namespace {
// Larger than any sound file the game has any business loading.
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;
}

ClipLoadResult LoadClip(const std::string& path) {
  const std::string name = std::filesystem::path(path).stem().string();
  std::error_code ec;
  // The error_code overload reports a missing file through ec instead of throwing.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return {nullptr, "audio file '" + path + "': cannot read (" + ec.message() + ")"};
  if (size > kMaxFileBytes) return {nullptr, "audio file '" + path + "': too large"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, "audio file '" + path + "': cannot open"};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and is later refused as neither format.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return {nullptr, "audio file '" + path + "': read failed"};

  ClipLoadResult result;
  // The length check keeps memcmp inside the buffer for files under four bytes.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) result = DecodeOgg(bytes, name);
  else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) result = DecodeWav(bytes, name);
  else return {nullptr, "audio file '" + path + "': neither WAV nor Ogg Vorbis"};
  if (!result) result.error += " (file '" + path + "')";
  return result;
}

}  // namespace hw
