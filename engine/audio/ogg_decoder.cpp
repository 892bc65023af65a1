// Ogg Vorbis through libvorbisfile, reading from memory.
#include <vorbis/vorbisfile.h>

#include <cstring>

#include "engine/audio/clip_loader.h"

namespace hw {

namespace {

// A read cursor over bytes the caller owns. ReadCb and SeekCb both keep pos within 0..size, so the
// subtraction in ReadCb cannot wrap.
struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

// Follows fread: returns the number of items copied, fewer near the end and 0 once the bytes run
// out.
size_t ReadCb(void* dst, size_t size, size_t count, void* user) {
  auto* s = static_cast<MemoryStream*>(user);
  if (size == 0) return 0;
  const std::size_t want = size * count;
  const std::size_t left = s->bytes.size() - s->pos;
  const std::size_t n = want < left ? want : left;
  std::memcpy(dst, s->bytes.data() + s->pos, n);
  s->pos += n;
  return n / size;
}
int SeekCb(void* user, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(user);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->pos);
  else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->bytes.size());
  const ogg_int64_t to = base + offset;
  // Landing exactly on the end is allowed, because vorbisfile seeks there and asks for the
  // position to learn the stream's length. A refused seek leaves pos unchanged.
  if (to < 0 || to > static_cast<ogg_int64_t>(s->bytes.size())) return -1;
  s->pos = static_cast<std::size_t>(to);
  return 0;
}
long TellCb(void* user) { return static_cast<long>(static_cast<MemoryStream*>(user)->pos); }

// Ten minutes of 48 kHz stereo: far beyond any clip the game ships, small enough
// that a hostile header cannot make us allocate without bound.
constexpr std::size_t kMaxSamples = 48000u * 2u * 600u;

}  // namespace

// Decodes block by block into one sample vector. Once the stream is open, each way out has to call
// ov_clear, or the decoder's memory leaks.
ClipLoadResult DecodeOgg(std::span<const std::uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& why) { return ClipLoadResult{nullptr, "Ogg '" + name + "': " + why}; };
  MemoryStream stream{bytes, 0};
  // The close callback is null because the bytes belong to the caller.
  ov_callbacks callbacks{ReadCb, SeekCb, nullptr, TellCb};
  OggVorbis_File vf;
  if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) != 0) return fail("not a valid Ogg Vorbis stream");

  const vorbis_info* info = ov_info(&vf, -1);
  if (!info) {
    ov_clear(&vf);
    return fail("missing stream header");
  }
  // Copied out because info points into decoder state that ov_clear frees, and both values are
  // needed after that.
  const int channels = info->channels;
  const long rate = info->rate;
  if (channels != 1 && channels != 2) {
    ov_clear(&vf);
    return fail(std::to_string(channels) + " channels (only mono or stereo)");
  }

  std::vector<std::int16_t> samples;
  // Only a hint for reserving memory, and negative when the length is unknown. The limit that
  // counts is checked against decoded samples in the loop.
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > 0 && static_cast<std::size_t>(total) * channels <= kMaxSamples)
    samples.reserve(static_cast<std::size_t>(total) * channels);
  char buffer[8192];
  int section = 0;
  for (;;) {
    // Returns bytes, not samples: a full buffer of 8192 bytes holds 4096 samples. 0 is the end of
    // the stream and a negative value an error, which rejects the whole clip.
    const long n = ov_read(&vf, buffer, sizeof buffer, /*bigendian=*/0, /*word=*/2, /*signed=*/1, &section);
    if (n == 0) break;
    if (n < 0) {
      ov_clear(&vf);
      return fail("corrupt audio data (error " + std::to_string(n) + ")");
    }
    // A chained stream whose later links change the format cannot be one clip.
    const vorbis_info* now = ov_info(&vf, section);
    if (!now || now->channels != channels || now->rate != rate) {
      ov_clear(&vf);
      return fail("format changes inside the stream");
    }
    const std::size_t count = static_cast<std::size_t>(n) / 2;
    // Checked before the resize, so the vector never grows past kMaxSamples, which is 57,600,000
    // samples over all channels.
    if (samples.size() + count > kMaxSamples) {
      ov_clear(&vf);
      return fail("stream too long");
    }
    const std::size_t at = samples.size();
    samples.resize(at + count);
    std::memcpy(samples.data() + at, buffer, count * 2);
  }
  ov_clear(&vf);
  // Drops an incomplete last frame, as FromSamples refuses one: 7 stereo samples become 6.
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
  if (samples.empty()) return fail("no audio data");

  std::string error;
  auto clip = AudioClip::FromSamples(name, static_cast<int>(rate), channels, std::move(samples), &error);
  if (!clip) return fail(error);
  return {clip, {}};
}

}  // namespace hw
