// RIFF/WAVE reader for uncompressed PCM.
#include <cstring>

#include "engine/audio/clip_loader.h"

namespace hw {

namespace {

// Builds the little-endian value byte by byte, so it works at unaligned addresses and on any host.
// Bytes 44 AC 00 00 give 0xAC44, or 44100.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

ClipLoadResult DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& why) { return ClipLoadResult{nullptr, "WAV '" + name + "': " + why}; };
  // The RIFF size field in bytes 4 to 7 is not used; the walk below is bounded by the real length
  // of the input.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");

  bool haveFormat = false;
  std::uint16_t channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;

  std::size_t pos = 12;
  // Visits the chunks in whatever order they come and skips unknown ones. Fewer than 8 bytes left
  // cannot hold a chunk header and are ignored. A 5-byte body moves pos on by 8 + 5 + 1 = 14.
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    const std::size_t size = ReadU32(chunk + 4);
    const std::size_t bodyAt = pos + 8;
    // Compared with the bytes remaining, because adding a huge size to bodyAt could overflow where
    // size_t is 32 bits.
    if (size > bytes.size() - bodyAt) {
      return fail(std::string("chunk '") + std::string(reinterpret_cast<const char*>(chunk), 4) +
                  "' runs past the end of the file (truncated?)");
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return fail("format chunk too short");
      const std::uint8_t* f = bytes.data() + bodyAt;
      std::uint16_t format = ReadU16(f);
      channels = ReadU16(f + 2);
      rate = ReadU32(f + 4);
      blockAlign = ReadU16(f + 12);
      bits = ReadU16(f + 14);
      if (format == kFormatExtensible) {
        // The sub-format GUID starts with the plain format code.
        if (size < 40) return fail("extensible format chunk too short");
        format = ReadU16(f + 24);
      }
      if (format != kFormatPcm) return fail("unsupported encoding " + std::to_string(format) + " (only PCM)");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = bytes.data() + bodyAt;
      dataSize = size;
    }
    pos = bodyAt + size + (size & 1);  // chunks are padded to even sizes
  }

  // Checked only after the walk, since the data chunk may come before the format chunk.
  if (!haveFormat) return fail("no format chunk");
  if (!data) return fail("no data chunk");
  if (channels != 1 && channels != 2) return fail(std::to_string(channels) + " channels (only mono or stereo)");
  if (bits != 8 && bits != 16) return fail(std::to_string(bits) + "-bit samples (only 8 or 16)");
  // With the two checks above, this leaves a blockAlign of 1, 2 or 4, so the division below is
  // never by zero. 16-bit stereo needs 2 * 16 / 8 = 4.
  if (blockAlign != channels * bits / 8) return fail("block alignment does not match the sample format");
  if (rate == 0 || rate > 384000) return fail("sample rate " + std::to_string(rate) + " out of range");

  // An incomplete last frame is dropped: 10 bytes at 4 per frame give 2 frames.
  const std::size_t frames = dataSize / blockAlign;
  std::vector<std::int16_t> samples(frames * channels);
  // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
  if (bits == 8) {
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
  } else {
    // The cast reinterprets the bits as signed, so 0xFFFF becomes -1.
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
  }
  std::string error;
  auto clip = AudioClip::FromSamples(name, static_cast<int>(rate), channels, std::move(samples), &error);
  if (!clip) return fail(error);
  return {clip, {}};
}

}  // namespace hw
