/*
 * Sends synthesised tones through the Ogg encoder and the engine's decoder and compares the clips,
 * then runs the folder packer on small folders built on disk. The tone generator feeds both
 * halves: directly for the round trip, and wrapped in a hand-written WAV file for the packer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/clip_loader.h"
#include "tools/oggpack/ogg_encode.h"

namespace hw {
namespace {

// Channel c plays (c + 1) times hz, so the two sides of a stereo clip differ: 440 Hz and 880 Hz.
// The frame count is cut to a whole number: 22050 Hz for 0.05 s is 1102.5, giving 1102 frames.
AudioClipPtr Tone(int rate, int channels, double seconds, double hz) {
  const int frames = static_cast<int>(rate * seconds);
  std::vector<std::int16_t> s(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(i * channels + c)] =
          static_cast<std::int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * (c + 1) * i / rate));
  return AudioClip::FromSamples("tone", rate, channels, std::move(s));
}

// Root mean square of one channel in 16-bit units; a sine with a peak of 12000 gives about 8485.
// The clip must have at least one frame, as the sum is divided by the frame count.
double Rms(const AudioClip& clip, int channel) {
  double sum = 0;
  const auto& s = clip.Samples();
  for (std::int64_t i = 0; i < clip.FrameCount(); ++i) {
    const double v = s[static_cast<size_t>(i * clip.Channels() + channel)];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(clip.FrameCount()));
}

struct Case {
  int rate, channels;
  double seconds;
};

class OggRoundTrip : public ::testing::TestWithParam<Case> {};

// What the page decodes is the clip that was generated: same rate, channels,
// length to the frame, and the same loudness per channel.
TEST_P(OggRoundTrip, DecodesToTheSameClip) {
  const Case c = GetParam();
  AudioClipPtr in = Tone(c.rate, c.channels, c.seconds, 440.0);
  ASSERT_TRUE(in);
  std::string error;
  std::vector<std::uint8_t> bytes = oggpack::EncodeOgg(*in, 0.3f, &error);
  ASSERT_FALSE(bytes.empty()) << error;
  ClipLoadResult out = DecodeOgg(bytes, "tone");
  ASSERT_TRUE(out) << out.error;
  EXPECT_EQ(out.clip->SampleRate(), c.rate);
  EXPECT_EQ(out.clip->Channels(), c.channels);
  EXPECT_EQ(out.clip->FrameCount(), in->FrameCount());
  // The codec is lossy, so samples cannot be compared one by one; loudness within 10 % is asked
  // for instead.
  for (int ch = 0; ch < c.channels; ++ch) EXPECT_NEAR(Rms(*out.clip, ch), Rms(*in, ch), Rms(*in, ch) * 0.1) << ch;
  // Compressed: well under the 16-bit PCM size (a very short clip is mostly the
  // stream's few kilobytes of headers).
  if (c.seconds >= 0.4) {
    // Two bytes per sample, divided by four: 0.45 s of mono at 48000 Hz is 43200 bytes of PCM, so
    // the stream must stay below 10800.
    EXPECT_LT(bytes.size(), in->Samples().size() * 2 / 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Clips, OggRoundTrip,
                         ::testing::Values(Case{48000, 1, 0.45}, Case{48000, 2, 2.0}, Case{22050, 1, 0.05},
                                           Case{44100, 2, 1.0}));

// An Ogg stream carries a serial number in its pages, so equal bytes need the encoder to choose
// the same one on each call.
TEST(OggRoundTrip, SameInputGivesSameBytes) {
  AudioClipPtr in = Tone(48000, 1, 0.3, 660.0);
  EXPECT_EQ(oggpack::EncodeOgg(*in, 0.3f), oggpack::EncodeOgg(*in, 0.3f));
}

class PackFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the tests of this fixture in separate folders. Only "in" is created;
    // "out" is left to the packer.
    root_ = std::filesystem::temp_directory_path() /
            ("hoopwing-oggpack-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "in");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void WriteText(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
  // A 16-bit mono WAV of a short tone.
  void WriteWav(const std::filesystem::path& p) {
    AudioClipPtr clip = Tone(48000, 1, 0.1, 440.0);
    const auto& s = clip->Samples();
    const std::uint32_t data = static_cast<std::uint32_t>(s.size() * 2);
    std::ofstream out(p, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows it: 36 bytes of headers plus the data, here 9636 for 4800
    // samples. Numbers are written as they lie in memory, which matches WAV on little-endian
    // machines.
    out.write("RIFF", 4); u32(36 + data); out.write("WAVEfmt ", 8); u32(16); u16(1); u16(1); u32(48000);
    u32(96000); u16(2); u16(16); out.write("data", 4); u32(data);
    out.write(reinterpret_cast<const char*>(s.data()), data);
  }
  std::filesystem::path root_;
};

// The packed manifest names .ogg files that exist and decode; other entries and
// fields stay as they were.
TEST_F(PackFolderTest, ManifestPointsAtOggFiles) {
  WriteWav(root_ / "in" / "ring.wav");
  // No odd.ogg is on disk: an entry that already names an .ogg must pass through without its file
  // being needed.
  WriteText(root_ / "in" / "manifest.json",
            R"({"sampleRate": 48000, "clips": [{"name": "ring", "file": "ring.wav", "loop": false},)"
            R"( {"name": "odd", "file": "odd.ogg"}]})");
  std::string error;
  ASSERT_TRUE(oggpack::PackFolder((root_ / "in").string(), (root_ / "out").string(), 0.3f, &error)) << error;
  std::ifstream in(root_ / "out" / "manifest.json");
  nlohmann::json m = nlohmann::json::parse(in);
  EXPECT_EQ(m["sampleRate"], 48000);
  EXPECT_EQ(m["clips"][0]["file"], "ring.ogg");
  EXPECT_EQ(m["clips"][0]["loop"], false);
  EXPECT_EQ(m["clips"][1]["file"], "odd.ogg");
  ClipLoadResult r = LoadClip((root_ / "out" / "ring.ogg").string());
  ASSERT_TRUE(r) << r.error;
  // 0.1 s at 48000 Hz: the length survives the WAV reader, the encoder and the decoder to the
  // frame.
  EXPECT_EQ(r.clip->FrameCount(), 4800);
}

TEST_F(PackFolderTest, BrokenInputIsReportedNotPacked) {
  std::string error;
  WriteText(root_ / "in" / "manifest.json", "{not json");
  EXPECT_FALSE(oggpack::PackFolder((root_ / "in").string(), (root_ / "out").string(), 0.3f, &error));
  EXPECT_NE(error.find("not a clip manifest"), std::string::npos) << error;

  WriteText(root_ / "in" / "manifest.json", R"({"clips": [{"name": "gone", "file": "gone.wav"}]})");
  // Cleared so that the check below sees a message from this second call, not the one left by the
  // first.
  error.clear();
  EXPECT_FALSE(oggpack::PackFolder((root_ / "in").string(), (root_ / "out").string(), 0.3f, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(root_ / "out" / "manifest.json"));
}

}  // namespace
}  // namespace hw
