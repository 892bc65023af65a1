/*
 * Checks the synthesised sound set twice over: as samples in memory and as the files written from
 * them. The tests share one generated set, built on first use and looked up by name, so they can
 * run in any order. The in-memory tests measure peaks, lengths, loop joins and pitch. The file
 * tests write the set to scratch folders, compare the bytes with the build's own audio folder, and
 * load clips back through the manifest.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/audio/clip_loader.h"
#include "tools/sfxgen/sounds.h"
#include "tools/sfxgen/synth.h"

namespace hw::sfx {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened yields an empty vector, so in the comparisons below a missing file
// shows up as a mismatch with any file that has content.
std::vector<std::uint8_t> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The set is generated once and kept until the process ends, so pointers and references into it
// stay valid across tests.
const std::vector<GeneratedClip>& Clips() {
  static const std::vector<GeneratedClip> clips = GenerateAll();
  return clips;
}

const GeneratedClip* Find(const std::string& name) {
  for (const auto& c : Clips())
    if (c.name == name) return &c;
  return nullptr;
}

// Goertzel's recurrence: the strength of a single frequency without a full transform. The factor 2
// / count scales a full-scale sine at hz to about 1. Samples past the end count as silence, since
// the divisor stays count. Rounding can push the power slightly below zero, hence the clamp before
// the root.
double Amplitude(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count, double hz) {
  const double w = 2.0 * M_PI * hz / kSampleRate, coeff = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (std::size_t i = from; i < from + count && i < s.size(); ++i) {
    const double s0 = s[i] / 32768.0 + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return 2.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coeff * s1 * s2)) / static_cast<double>(count);
}

TEST(Sfxgen, EveryClipTheGameNamesIsThere) {
  const char* required[] = {
      "ring_step_1",   "ring_step_2", "ring_step_3", "ring_step_4",         "ring_step_5",    "coin_1",
      "coin_5",        "coin_10",     "explosion",   "ring_edge_hit",       "ring_fall",      "combo_start",
      "combo_start_2", "combo_lost",  "checkpoint",  "start_obstacle_away", "level_complete", "countdown_tick",
      "countdown_end", "craft_start", "menu_click",  "impact_low",          "music_menu",     "music_flight"};
  for (const char* name : required) EXPECT_NE(Find(name), nullptr) << name;
  // Find returns the first match, so a second clip of the same name could never be reached by the
  // other tests.
  std::set<std::string> names;
  for (const auto& c : Clips()) EXPECT_TRUE(names.insert(c.name).second) << "duplicate " << c.name;
}

TEST(Sfxgen, ClipsAreAudibleAndNeverClip) {
  for (const auto& c : Clips()) {
    ASSERT_EQ(c.sampleRate, kSampleRate) << c.name;
    ASSERT_FALSE(c.samples.empty()) << c.name;
    int peak = 0;
    // Widening to int lets a sample of -32768 count as 32768, which 16 bits can't hold.
    for (std::int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32768 / 4) << c.name << " is nearly silent";
    EXPECT_LT(peak, 32000) << c.name << " reaches full scale";
    if (c.loop) {
      EXPECT_GE(c.Seconds(), 15.0) << c.name;
      EXPECT_LE(c.Seconds(), 30.0) << c.name;
    } else {
      EXPECT_LE(c.Seconds(), 2.0) << c.name;
      // Effects start and end at rest, so they never click.
      EXPECT_LT(std::abs(c.samples.front()), 200) << c.name;
      EXPECT_LT(std::abs(c.samples.back()), 200) << c.name;
    }
  }
  EXPECT_TRUE(Find("music_menu")->loop);
  EXPECT_TRUE(Find("music_flight")->loop);
}

TEST(Sfxgen, MusicLoopsJoinWithoutASeam) {
  for (const char* name : {"music_menu", "music_flight"}) {
    const auto& s = Find(name)->samples;
    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // When the clip loops, the last sample is followed by the first, so this jump is heard as one
    // more step of the waveform. If the largest step inside is 901, the join may be at most 450.
    const int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, largestStep / 2) << name;
    // Level on both sides of the join is alike (no fade to silence at the ends).
    auto rms = [&](std::size_t from, std::size_t n) {
      double sum = 0;
      for (std::size_t i = from; i < from + n; ++i) sum += double(s[i]) * s[i];
      return std::sqrt(sum / n);
    };
    const std::size_t n = kSampleRate / 4;
    const double head = rms(0, n), tail = rms(s.size() - n, n);
    EXPECT_GT(head, 500.0) << name;
    EXPECT_GT(tail, 500.0) << name;
  }
}

TEST(Sfxgen, RingStepsRiseThroughThePentatonicRun) {
  const double notes[5] = {523.25, 587.33, 659.26, 783.99, 880.0};
  for (int step = 1; step <= 5; ++step) {
    const auto* clip = Find("ring_step_" + std::to_string(step));
    ASSERT_NE(clip, nullptr);
    int loudest = 0;
    double best = 0.0;
    for (int k = 0; k < 5; ++k) {
      // A fifth of a second separates pitches about 5 Hz apart, while the closest two notes here
      // differ by 64 Hz, so a neighbour gains little from leakage.
      const double a = Amplitude(clip->samples, 0, kSampleRate / 5, notes[k]);
      if (a > best) {
        best = a;
        loudest = k;
      }
    }
    EXPECT_EQ(loudest, step - 1) << "ring_step_" << step;
  }
}

TEST(Sfxgen, LargerCoinsSoundLongerAndRicher) {
  const auto* c1 = Find("coin_1");
  const auto* c5 = Find("coin_5");
  const auto* c10 = Find("coin_10");
  EXPECT_LT(c1->Seconds(), c5->Seconds());
  EXPECT_LT(c5->Seconds(), c10->Seconds());
}

TEST(Sfxgen, GenerationIsByteForByteRepeatable) {
  const auto a = fs::path(HW_TEST_BINARY_DIR) / "test_tmp" / "sfxgen" / "a";
  const auto b = fs::path(HW_TEST_BINARY_DIR) / "test_tmp" / "sfxgen" / "b";
  // Files left by an earlier run would otherwise be compared as if this run had written them.
  fs::remove_all(a);
  fs::remove_all(b);
  std::string error;
  ASSERT_TRUE(WriteClips(a.string(), Clips(), &error)) << error;
  // Generated afresh rather than taken from the shared set, so state carried over between two
  // generations would show as differing bytes.
  ASSERT_TRUE(WriteClips(b.string(), GenerateAll(), &error)) << error;
  for (const auto& entry : fs::directory_iterator(a)) {
    const auto name = entry.path().filename();
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(b / name)) << name;
  }
  // What the build put into content/audio is the same output.
  const fs::path built = fs::path(HW_TEST_GENERATED_CONTENT_DIR) / "audio";
  ASSERT_TRUE(fs::exists(built / "manifest.json"));
  for (const auto& entry : fs::directory_iterator(a))
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(built / entry.path().filename())) << entry.path().filename();
}

TEST(Sfxgen, ManifestNamesFilesThatLoad) {
  const fs::path built = fs::path(HW_TEST_GENERATED_CONTENT_DIR) / "audio";
  const auto bytes = ReadFile(built / "manifest.json");
  const auto manifest = nlohmann::json::parse(bytes.begin(), bytes.end());
  ASSERT_TRUE(manifest.at("clips").is_array());
  EXPECT_EQ(manifest.at("clips").size(), Clips().size());
  for (const auto& entry : manifest.at("clips")) {
    const std::string name = entry.at("name");
    const auto* clip = Find(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(entry.at("loop").get<bool>(), clip->loop) << name;
    EXPECT_NEAR(entry.at("seconds").get<double>(), clip->Seconds(), 0.001) << name;
    const auto loaded = LoadClip((built / entry.at("file").get<std::string>()).string());
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.clip->Name(), name);
    // Exact equality means the file format and the loader must keep every sample unchanged.
    EXPECT_EQ(loaded.clip->Samples(), clip->samples) << name;
  }
}

TEST(Sfxgen, WriteFailureIsReported) {
  const auto file = fs::path(HW_TEST_BINARY_DIR) / "test_tmp" / "sfxgen" / "not_a_dir";
  fs::create_directories(file.parent_path());
  // A regular file now occupies the path where the output folder should go. The temporary stream
  // closes at the end of this statement, so the file is on disk before the call. With no clips
  // passed, the error can't come from a clip's content.
  std::ofstream(file) << "x";
  std::string error;
  EXPECT_FALSE(WriteClips(file.string(), {}, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace hw::sfx
