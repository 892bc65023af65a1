/*
 * Stores generated clips as WAV files in a folder, together with an audio configuration file and a
 * JSON manifest. WriteClips encodes each clip in memory with EncodeWav, passes the bytes to
 * WriteFile and adds a line to the manifest text, which is written at the end. The first failure
 * stops the run and leaves its reason in *error when that is given.
 */
#include <filesystem>
#include <fstream>

#include "tools/sfxgen/sounds.h"

namespace hw::sfx {

namespace {

// WAV numbers are little-endian, so the low byte goes first whatever the host's byte order: 48000
// (0xBB80) becomes 80 BB 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Reads exactly four characters, so the tag must have at least that many; the terminator is not
// written.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::string JsonEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Writes next to the target and renames, so a reader never sees half a file.
bool WriteFile(const std::filesystem::path& path, const void* data, std::size_t size, std::string* error) {
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, which Windows can refuse for a file
    // that is still open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size))) {
      if (error) *error = "cannot write " + temp.string();
      return false;
    }
  }
  // With an error_code, rename reports failure through ec instead of throwing.
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    if (error) *error = "cannot rename " + temp.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

// samples.size() counts values over all channels, so stereo input must be interleaved. One second
// of mono at 48 kHz has 96000 data bytes, a RIFF size of 96036 and a total of 96044.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate, int channels) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, static_cast<std::uint16_t>(channels));
  PutU32(out, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second, then bytes per frame: 96000 and 2 for 48 kHz mono.
  PutU32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
  PutU16(out, static_cast<std::uint16_t>(channels * 2));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool WriteClips(const std::string& dir, const std::vector<GeneratedClip>& clips, std::string* error) {
  std::error_code ec;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    if (error) *error = "cannot create " + dir + ": " + ec.message();
    return false;
  }
  // The rate is fixed in this text, while each WAV header takes the clip's own sampleRate, so
  // clips must be rendered at 48000 for the two to agree.
  std::string manifest = "{\n  \"sampleRate\": 48000,\n  \"clips\": [\n";
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const GeneratedClip& c = clips[i];
    const auto bytes = EncodeWav(c.samples, c.sampleRate, 1);
    if (!WriteFile(std::filesystem::path(dir) / (c.name + ".wav"), bytes.data(), bytes.size(), error)) return false;
    char seconds[32];
    // 21600 samples at 48 kHz are written as 0.450.
    std::snprintf(seconds, sizeof seconds, "%.3f", c.Seconds());
    manifest += "    {\"name\": \"" + JsonEscape(c.name) + "\", \"file\": \"" + JsonEscape(c.name) +
                ".wav\", \"seconds\": " + seconds + ", \"loop\": " + (c.loop ? "true" : "false") +
                ", \"description\": \"" + JsonEscape(c.description) + "\"}" + (i + 1 < clips.size() ? ",\n" : "\n");
  }
  manifest += "  ]\n}\n";
  // Output buffering for OpenAL Soft: three 256-frame periods, 16 ms at 48 kHz.
  const std::string alsoft =
      "# Written by sfxgen. Short output buffer for OpenAL Soft.\n[general]\nfrequency = 48000\n"
      "period_size = 256\nperiods = 3\n";
  if (!WriteFile(std::filesystem::path(dir) / "alsoft.conf", alsoft.data(), alsoft.size(), error)) return false;
  // Last, so the manifest only exists once every clip it names does.
  return WriteFile(std::filesystem::path(dir) / "manifest.json", manifest.data(), manifest.size(), error);
}

}  // namespace hw::sfx
