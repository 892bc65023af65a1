/*
 * Builds WAV files byte by byte in memory and checks the clip or the refusal that DecodeWav gives
 * back, then does the same for files on disk through LoadClip. A WavSpec describes the wanted file
 * and BuildWav serialises it, so most broken cases are a good spec with one property changed. Ogg
 * input comes from an encoder helper instead, and is written to a fresh directory before it is
 * loaded. A result is tested as a boolean first; after that either its clip or its error text is
 * examined.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/clip_loader.h"
#include "tests/engine/audio/audio_test_util.h"

namespace hw {
namespace {

// The defaults describe a valid 16-bit mono PCM file. The data bytes are written exactly as given,
// and nothing checks that they agree with bits or channels, so a test that changes those must size
// data itself.
struct WavSpec {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  std::vector<std::uint8_t> data;
  bool extraChunkBeforeData = false;
  bool omitData = false;
  std::uint32_t dataSizeOverride = 0;  // 0 = the real size
};

// Appends the low byte first, as RIFF requires, whatever the host's byte order: 22050 is 0x5622
// and becomes 22 56 00 00.
void U32(std::vector<std::uint8_t>& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void U16(std::vector<std::uint8_t>& o, std::uint16_t v) {
  o.push_back(static_cast<std::uint8_t>(v));
  o.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters and no terminator, so t must have at least four; this is why the
// format tag is written with its trailing space.
void Tag(std::vector<std::uint8_t>& o, const char* t) { o.insert(o.end(), t, t + 4); }

std::vector<std::uint8_t> BuildWav(const WavSpec& s) {
  std::vector<std::uint8_t> o;
  Tag(o, "RIFF");
  U32(o, 0);  // patched below
  Tag(o, "WAVE");
  Tag(o, "fmt ");
  // The size of the PCM format body that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes.
  U32(o, 16);
  U16(o, s.format);
  U16(o, s.channels);
  U32(o, s.rate);
  // Bytes per second, multiplied out before the division: 22050 * 1 * 16 / 8 = 44100.
  U32(o, s.rate * s.channels * s.bits / 8);
  // Bytes in one frame across all channels, 2 for the default spec.
  U16(o, static_cast<std::uint16_t>(s.channels * s.bits / 8));
  U16(o, s.bits);
  if (s.extraChunkBeforeData) {
    Tag(o, "LIST");
    U32(o, 3);  // odd size: padded to 4
    // The fourth byte is padding that the size field does not count. A reader that skipped only 3
    // bytes would look for the next tag one byte too early.
    o.insert(o.end(), {'a', 'b', 'c', 0});
  }
  if (!s.omitData) {
    Tag(o, "data");
    // The override changes only the declared size, never the bytes that follow, which is how a
    // truncated file is made.
    U32(o, s.dataSizeOverride ? s.dataSizeOverride : static_cast<std::uint32_t>(s.data.size()));
    o.insert(o.end(), s.data.begin(), s.data.end());
  }
  // The RIFF size leaves out its own tag and size field. With 4 data bytes and no extra chunk the
  // file has 48 bytes and the field says 40.
  const auto riff = static_cast<std::uint32_t>(o.size() - 8);
  std::memcpy(o.data() + 4, &riff, 4);
  return o;
}

TEST(ClipLoader, Reads16BitMonoAnd8BitStereoWav) {
  WavSpec mono;
  // The cast keeps the two's complement bits, so -1000 becomes 0xFC18 and is stored as 18 FC. The
  // list includes both ends of the 16-bit range.
  for (std::int16_t v : {0, 1000, -1000, 32767, -32768}) U16(mono.data, static_cast<std::uint16_t>(v));
  mono.extraChunkBeforeData = true;
  auto r = DecodeWav(BuildWav(mono), "mono");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->Channels(), 1);
  EXPECT_EQ(r.clip->SampleRate(), 22050);
  EXPECT_EQ(r.clip->Samples(), (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768}));

  WavSpec stereo;
  stereo.channels = 2;
  stereo.bits = 8;
  stereo.data = {128, 255, 0, 128};  // unsigned 8-bit: 128 is zero
  r = DecodeWav(BuildWav(stereo), "stereo");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->Channels(), 2);
  EXPECT_EQ(r.clip->FrameCount(), 2);
  // Each byte becomes (b - 128) * 256, so 255 gives 32512 and 0 gives -32768. Four bytes over two
  // channels make two frames.
  EXPECT_EQ(r.clip->Samples(), (std::vector<std::int16_t>{0, 127 * 256, -128 * 256, 0}));
}

TEST(ClipLoader, RefusesBrokenWavWithAReason) {
  WavSpec good;
  good.data = {1, 2, 3, 4};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "not a RIFF/WAVE"});
  // Twelve bytes is as long as a full RIFF/WAVE header, so this one has to be refused for its
  // content and not for its length.
  cases.push_back({"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"});
  {
    WavSpec s = good;
    s.dataSizeOverride = 1000;
    cases.push_back({"truncated data", BuildWav(s), "runs past the end"});
  }
  {
    auto b = BuildWav(good);
    // The format body starts at byte 20 and needs 16 bytes; only 10 of them are left.
    b.resize(30);  // cut inside the format chunk
    cases.push_back({"cut header", b, "runs past the end"});
  }
  {
    WavSpec s = good;
    s.bits = 24;
    // Six bytes are two whole 24-bit samples, so the bit depth is the only thing to object to.
    s.data.resize(6);
    cases.push_back({"24-bit", BuildWav(s), "24-bit"});
  }
  {
    WavSpec s = good;
    s.channels = 3;
    // One whole frame of three 16-bit samples, for the same reason.
    s.data.resize(6);
    cases.push_back({"3 channels", BuildWav(s), "3 channels"});
  }
  {
    WavSpec s = good;
    s.format = 3;  // IEEE float
    s.bits = 32;
    cases.push_back({"float", BuildWav(s), "only PCM"});
  }
  {
    WavSpec s = good;
    s.omitData = true;
    cases.push_back({"no data", BuildWav(s), "no data chunk"});
  }
  {
    WavSpec s = good;
    s.rate = 0;
    cases.push_back({"rate 0", BuildWav(s), "out of range"});
  }
  for (const Case& c : cases) {
    const auto r = DecodeWav(c.bytes, "bad");
    EXPECT_FALSE(r) << c.what;
    EXPECT_EQ(r.clip, nullptr) << c.what;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    // The name given to DecodeWav has to appear quoted in the message, next to the reason.
    EXPECT_NE(r.error.find("'bad'"), std::string::npos) << c.what << ": " << r.error;
  }
}

// Vorbis is lossy, so the decoded samples are judged by the strength of their tone and not
// compared one by one. The probe at 1000 Hz shows that the signal is the tone and not broadband
// noise.
TEST(ClipLoader, LoadsOggVorbisFromFileAndKeepsTheTone) {
  const auto dir = test::FreshDir("ogg");
  const auto ogg = test::EncodeOggSine(440.0, 0.5, 44100);
  ASSERT_GT(ogg.size(), 100u);
  test::WriteBytes(dir / "tone_440.ogg", ogg);

  const auto r = LoadClip((dir / "tone_440.ogg").string());
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->Name(), "tone_440");
  EXPECT_EQ(r.clip->Channels(), 1);
  EXPECT_EQ(r.clip->SampleRate(), 44100);
  EXPECT_NEAR(r.clip->LengthSeconds(), 0.5f, 0.01f);

  std::vector<float> x;
  for (std::int16_t s : r.clip->Samples()) x.push_back(s / 32768.0f);
  EXPECT_NEAR(test::ToneAmplitude(x, 440.0, 44100), 0.5, 0.05);
  EXPECT_LT(test::ToneAmplitude(x, 1000.0, 44100), 0.02);
}

TEST(ClipLoader, RefusesBrokenOggAndUnknownFiles) {
  const auto dir = test::FreshDir("bad_files");
  const auto ogg = test::EncodeOggSine(440.0, 0.3, 44100);

  struct Case {
    const char* file;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  // Sixty bytes start a valid stream but are too few for the three headers Vorbis needs before any
  // sound.
  std::vector<std::uint8_t> headerOnly(ogg.begin(), ogg.begin() + 60);
  std::vector<std::uint8_t> scrambled = ogg;
  // The beginning stays intact; from byte 200 on, every third byte is changed.
  for (std::size_t i = 200; i < scrambled.size(); i += 3) scrambled[i] ^= 0x5A;
  // The expected reasons show that the content decides the format and not the extension: noise.wav
  // starts with the Ogg signature and is reported as a bad Ogg stream.
  const Case cases[] = {
      {"cut.ogg", headerOnly, "Ogg 'cut'"},
      {"scrambled.ogg", scrambled, "Ogg 'scrambled'"},
      {"noise.wav", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5}, "not a valid Ogg Vorbis stream"},
      {"mp3.mp3", {'I', 'D', '3', 4, 0, 0, 0}, "neither WAV nor Ogg Vorbis"},
      {"empty.wav", {}, "neither WAV nor Ogg Vorbis"},
  };
  for (const Case& c : cases) {
    test::WriteBytes(dir / c.file, c.bytes);
    const auto r = LoadClip((dir / c.file).string());
    EXPECT_FALSE(r) << c.file;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.file << ": " << r.error;
    EXPECT_NE(r.error.find(c.file), std::string::npos) << c.file << ": " << r.error;
  }
  const auto missing = LoadClip((dir / "missing.wav").string());
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("cannot read"), std::string::npos) << missing.error;
}

TEST(AudioClip, FromSamplesChecksItsShape) {
  std::string error;
  EXPECT_EQ(AudioClip::FromSamples("x", 48000, 3, {0, 0, 0}, &error), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("x", 48000, 2, {0, 0, 0}, &error), nullptr);
  // Reads the message of the call just above, where 3 samples over 2 channels would be one and a
  // half frames, so it has to come before the next call that takes the error string.
  EXPECT_NE(error.find("whole number of frames"), std::string::npos);
  EXPECT_EQ(AudioClip::FromSamples("x", 0, 1, {0}, &error), nullptr);
  auto a = AudioClip::FromSamples("a", 48000, 2, {1, 2, 3, 4});
  auto b = AudioClip::FromSamples("b", 48000, 1, {1});
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->Id(), b->Id());
  EXPECT_EQ(a->FrameCount(), 2);
}

}  // namespace
}  // namespace hw
