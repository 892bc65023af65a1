/*
 * Turns a folder of WAV clips and its manifest into Ogg Vorbis files with a matching manifest.
 * Each clip is loaded, encoded in memory and written out, and its manifest entry is renamed to the
 * new file. The manifest is saved last, so a failure on the way leaves no new manifest naming
 * files that were not made.
 */
#include "tools/oggpack/ogg_encode.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/audio/clip_loader.h"

namespace hw::oggpack {
namespace {

// libogg owns the page memory and may reuse it on the next stream call, so the bytes are copied at
// once.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Writes beside the target and renames over it, so an interrupted write leaves the previous file
// in place.
bool WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    // The inner block closes the stream before the rename: buffered bytes get written, and Windows
    // does not rename a file held open this way.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

// An empty result means failure, with the reason in error when that is given.
std::vector<std::uint8_t> EncodeOgg(const AudioClip& clip, float quality, std::string* error) {
  std::vector<std::uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, clip.Channels(), clip.SampleRate(), quality) != 0) {
    vorbis_info_clear(&vi);
    if (error) *error = "the Vorbis encoder refuses " + std::to_string(clip.Channels()) + " channels at " +
                        std::to_string(clip.SampleRate()) + " Hz";
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The serial number only has to differ between streams of one file: the same
  // input gives the same bytes.
  ogg_stream_init(&os, 1);

  ogg_packet header, comments, codebooks;
  // A decoder needs these three packets first and in this order.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushing ends the page after the headers, so audio starts on a fresh page as Ogg Vorbis
  // requires.
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

  const auto& samples = clip.Samples();
  const int channels = clip.Channels();
  const std::int64_t frames = clip.FrameCount();
  constexpr std::int64_t kChunk = 4096;
  bool eos = false;
  for (std::int64_t at = 0; !eos;) {
    // 10000 frames go in as 4096, 4096 and 1808; the next pass gets n = 0 and ends the stream. An
    // empty clip goes straight there.
    const std::int64_t n = std::min(kChunk, frames - at);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      // Samples are interleaved and the encoder wants one array per channel: in stereo, frame 10
      // on the right is samples[21]. Dividing by 32768 maps 16-bit values to -1 up to just under
      // 1.
      for (std::int64_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = static_cast<float>(samples[static_cast<size_t>((at + i) * channels + c)]) / 32768.0f;
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);  // end of stream
    }
    // The encoder buffers input, so one chunk may yield no block or several; all ready ones are
    // drained before more is fed.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        // Pageout yields a page only when enough data has gathered or the stream ends.
        while (!eos && ogg_stream_pageout(&os, &page) != 0) {
          Append(out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    // If no page carried the end mark, the rest is flushed and the loop stopped here, since n
    // would stay 0 forever.
    if (n <= 0 && !eos) {
      while (ogg_stream_flush(&os, &page) != 0) Append(out, page);
      eos = true;
    }
  }
  // Torn down in reverse order, as the block and the encoder state still refer to vi.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

bool PackFolder(const std::string& inDir, const std::string& outDir, float quality, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path in(inDir), out(outDir);
  std::ifstream manifestIn(in / "manifest.json");
  // With exceptions off, a missing or malformed file gives a discarded value, caught below.
  nlohmann::json manifest = nlohmann::json::parse(manifestIn, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("clips") || !manifest["clips"].is_array()) {
    if (error) *error = (in / "manifest.json").string() + ": not a clip manifest";
    return false;
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  // Taken by reference so the new name lands in the manifest itself; skipped entries stay as they
  // were.
  for (auto& c : manifest["clips"]) {
    if (!c.is_object() || !c.contains("file") || !c["file"].is_string()) continue;
    const fs::path file = c["file"].get<std::string>();
    if (file.extension() != ".wav") continue;
    ClipLoadResult r = LoadClip((in / file).string());
    if (!r) {
      if (error) *error = r.error;
      return false;
    }
    std::vector<std::uint8_t> bytes = EncodeOgg(*r.clip, quality, error);
    // EncodeOgg has already set the error.
    if (bytes.empty()) return false;
    fs::path oggName = file;
    oggName.replace_extension(".ogg");
    if (!WriteFile(out / oggName, bytes.data(), bytes.size())) {
      if (error) *error = (out / oggName).string() + ": cannot be written";
      return false;
    }
    c["file"] = oggName.string();
  }
  const std::string text = manifest.dump(2) + "\n";
  if (!WriteFile(out / "manifest.json", text.data(), text.size())) {
    if (error) *error = (out / "manifest.json").string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace hw::oggpack
