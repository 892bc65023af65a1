/*
 * Makes test sounds with a known pitch and level and measures what comes back. Sines are built
 * either as clips or as Ogg Vorbis bytes, which WriteBytes can put in a folder made by FreshDir.
 * ToneAmplitude and PeakOf take one channel of samples in order, so a stereo mix should go through
 * LeftChannel first.
 */
#include "tests/engine/audio/audio_test_util.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace hw::test {

// The amplitude must stay within 0 to 1, since 1.0 already peaks at 32767, the largest 16-bit
// sample. The length is cut to whole samples: 0.25 s at 48000 gives 12000.
AudioClipPtr MakeSine(const std::string& name, double hz, double seconds, int sampleRate, double amp) {
  const auto n = static_cast<std::size_t>(seconds * sampleRate);
  std::vector<std::int16_t> s(n);
  for (std::size_t i = 0; i < n; ++i)
    s[i] = static_cast<std::int16_t>(std::lround(amp * 32767.0 * std::sin(2.0 * M_PI * hz * i / sampleRate)));
  return AudioClip::FromSamples(name, sampleRate, 1, std::move(s));
}

double ToneAmplitude(const std::vector<float>& x, double hz, int sampleRate) {
  // Goertzel: one DFT bin without the full transform.
  if (x.empty()) return 0.0;
  const double w = 2.0 * M_PI * hz / sampleRate;
  const double coeff = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (float v : x) {
    const double s0 = v + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // This is the squared size of the bin, built from the last two states alone. Rounding can push
  // it slightly below zero, so it is held at zero before the root.
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  // A sine of amplitude A over N samples gives a bin of size A * N / 2, hence the factor 2 / N:
  // 0.5 over 48000 samples gives 12000 and reads back as 0.5. This fits best when whole periods
  // fill the samples.
  return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(x.size());
}

std::vector<float> LeftChannel(const std::vector<float>& stereo) {
  std::vector<float> out(stereo.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i];
  return out;
}

float PeakOf(const std::vector<float>& x) {
  float p = 0.0f;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

// Returns an empty vector when the encoder refuses the settings.
std::vector<std::uint8_t> EncodeOggSine(double hz, double seconds, int sampleRate) {
  std::vector<std::uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, sampleRate, 0.5f) != 0) return out;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  ogg_packet header, comm, code;
  // A decoder needs these three packets first and in this order. The flush below pushes them out
  // even though they do not fill a page, so the audio starts on a new one.
  vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  auto put = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  while (ogg_stream_flush(&os, &og)) put(og);

  const long total = static_cast<long>(seconds * sampleRate);
  long done = 0;
  bool eos = false;
  while (!eos) {
    // For 12000 samples this gives eleven chunks of 1024, one of 736 and then zero, which leads to
    // the end branch.
    const long chunk = std::min<long>(1024, total - done);
    if (chunk > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      for (long i = 0; i < chunk; ++i)
        buffer[0][i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * hz * (done + i) / sampleRate));
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      done += chunk;
    } else {
      // Writing zero samples tells the encoder that the input is over. Only then does the last
      // packet carry the end mark that stops the outer loop.
      vorbis_analysis_wrote(&vd, 0);
    }
    // One chunk may yield no block or several, so each stage is drained before more samples go in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          put(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // Cleared in reverse order of set-up, because the block refers to the encoder state and that
  // state refers to vi.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// Anything left from an earlier run is deleted, so two tests must not share a name.
std::filesystem::path FreshDir(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(HW_TEST_BINARY_DIR) / "test_tmp" / "audio" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // Binary mode keeps newline bytes unchanged. The folder must already exist, as opening a file
  // does not create it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace hw::test
