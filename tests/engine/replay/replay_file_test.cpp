/*
 * Checks that a replay survives being encoded, decoded, written and read back, and that damaged or
 * oversized input is refused with a message that fits. Several tests start from one sample run,
 * change the part they care about and pass it through Encode and Decode. Frame times, stored
 * values and clock readings must come back equal, while poses may differ by half a step of the
 * file's rounding. The last tests use real files in a temporary folder, for replacement, links,
 * FIFOs and the size cap.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/replay/replay.h"
#include "tests/support/browser_skip.h"
#include "tests/support/temp_content.h"

namespace hw::replay {
namespace {

// A run with something of every kind: metadata, stored values, a clock, varying
// frame times, every event kind and two tracks.
Replay Sample() {
  Replay r;
  r.simulationVersion = 7;
  r.scene = "_Level_1-10";
  r.meta = {{"level", "2"}, {"skin1", "3"}, {"ads", "scripted:ready,complete,show=0"}};
  r.store = {{"Coin", StoredValue::Type::Int, 120, 0.0f, ""},
             {"CheckpointX", StoredValue::Type::Float, 0, 41.25f, ""},
             {"AssistClimbKey_1", StoredValue::Type::String, 0, 0.0f, "Left Shift"}};
  r.random = {99u, 0x1234567890ABCDEFull, 0xFEDCBA0987654321ull};
  r.clock.time = 12.5;
  r.clock.unscaledTime = 20.25;
  r.clock.fixedTime = 12.48;
  r.clock.fixedAccumulator = 0.013;
  // Zero is a valid scale and has to come back as zero, not as a default of one.
  r.clock.timeScale = 0.0f;
  r.clock.frameCount = 812;
  r.clock.targetFrameRate = 60;
  r.screenWidth = 1280;
  r.screenHeight = 720;
  for (int i = 0; i < 300; ++i) r.frameTimes.push_back(i % 7 == 0 ? 0.0167f : 0.0171f + 0.0001f * (i % 3));
  using K = InputEvent::Kind;
  std::uint32_t f = 0;
  // Running up to Count means a kind added to the enum before it is covered without a change here.
  // Event k has kind k, which the checks by index further down depend on.
  for (int k = 0; k < static_cast<int>(K::Count); ++k) {
    InputEvent e;
    e.kind = static_cast<K>(k);
    e.key = KeyCode::Space;
    // Starts below zero so that negative ids are written too.
    e.id = -5 + k;
    e.x = 10.5f + k;
    e.y = 700.25f - k;
    r.events.push_back({f, e});
    // Moves on 20 frames after each odd k, so events come in pairs: 0 and 1 in frame 0, 2 and 3 in
    // frame 20, 4 and 5 in frame 40. This covers both several events in a frame and gaps between
    // them. The frame must stay below the 300 recorded ones, or Decode refuses the file.
    f += static_cast<std::uint32_t>(k % 2) * 20;
  }
  r.tracks.resize(2);
  for (int i = 0; i < 500; ++i) {
    const float t = i * 0.02f;
    r.tracks[0].push_back(Pose::From({3.0f * t, 4.5f + std::sin(t), 0.0f}, Quat::Euler({0, 0, 20.0f * std::cos(t)})));
    // The second track ends after 200 poses, so the tracks differ in length and each needs its own
    // count.
    if (i < 200) r.tracks[1].push_back(Pose::From({3.0f * t, 2.0f, -1.5f}, Quat::Identity()));
  }
  return r;
}

// Poses come back within half a step of each part (the file keeps the ghost's
// path, not every digit of it).
void ExpectSamePath(const std::vector<std::vector<Pose>>& a, const std::vector<std::vector<Pose>>& b) {
  // The sizes are asserted before the loops because both sides are read with the same index. A
  // failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t t = 0; t < a.size(); ++t) {
    ASSERT_EQ(a[t].size(), b[t].size()) << "track " << t;
    for (std::size_t i = 0; i < a[t].size(); ++i) {
      const Pose &p = a[t][i], &q = b[t][i];
      // Subtracted in 64 bits because positions can be in the billions: 2,000,000,000 -
      // (-2,000,000,000) does not fit in 32.
      const std::int64_t moved = std::max(
          {std::abs(std::int64_t{p.x} - q.x), std::abs(std::int64_t{p.y} - q.y), std::abs(std::int64_t{p.z} - q.z)});
      const std::int64_t turned =
          std::max({std::abs(p.qx - q.qx), std::abs(p.qy - q.qy), std::abs(p.qz - q.qz), std::abs(p.qw - q.qw)});
      // Rounding to the nearest multiple of a step moves a value by half a step at most, so a
      // larger difference means the path itself was changed.
      ASSERT_LE(moved, kPositionStep / 2) << "track " << t << " step " << i;
      ASSERT_LE(turned, kTurnStep / 2) << "track " << t << " step " << i;
    }
  }
}

// Compares two replays part by part. An event's key is compared only for the two key kinds, since
// other kinds have no use for it; positions and ids are left to the tests that know which events
// carry them. Poses go through ExpectSamePath, as they are not kept exactly.
void ExpectSame(const Replay& a, const Replay& b) {
  EXPECT_EQ(a.simulationVersion, b.simulationVersion);
  EXPECT_EQ(a.scene, b.scene);
  EXPECT_EQ(a.meta, b.meta);
  EXPECT_EQ(a.store, b.store);
  EXPECT_EQ(a.random.seed, b.random.seed);
  EXPECT_EQ(a.random.seeds, b.random.seeds);
  EXPECT_EQ(a.random.shared, b.random.shared);
  EXPECT_EQ(a.clock.time, b.clock.time);
  EXPECT_EQ(a.clock.unscaledTime, b.clock.unscaledTime);
  EXPECT_EQ(a.clock.fixedAccumulator, b.clock.fixedAccumulator);
  EXPECT_EQ(a.clock.frameCount, b.clock.frameCount);
  EXPECT_EQ(a.clock.timeScale, b.clock.timeScale);
  EXPECT_EQ(a.screenWidth, b.screenWidth);
  EXPECT_EQ(a.frameTimes, b.frameTimes);
  ASSERT_EQ(a.events.size(), b.events.size());
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    EXPECT_EQ(a.events[i].frame, b.events[i].frame);
    const InputEvent& x = a.events[i].event;
    const InputEvent& y = b.events[i].event;
    EXPECT_EQ(x.kind, y.kind);
    if (x.kind == InputEvent::Kind::KeyDown || x.kind == InputEvent::Kind::KeyUp) EXPECT_EQ(x.key, y.key);
  }
  ExpectSamePath(a.tracks, b.tracks);
}

TEST(ReplayFile, EverythingComesBackAsItWasWritten) {
  const Replay r = Sample();
  Replay back;
  std::string error;
  ASSERT_TRUE(Decode(Encode(r), back, error)) << error;
  ExpectSame(r, back);
  // Positions and ids of the events that carry them.
  EXPECT_EQ(back.events[3].event.x, r.events[3].event.x);
  // Indexes 3 and 5 stand for the kinds with those enum values, so reordering InputEvent::Kind
  // changes what these two lines look at.
  EXPECT_EQ(back.events[5].event.id, r.events[5].event.id);
  // What came back is written again byte for byte: the path does not wander
  // further from the run each time a file is copied.
  EXPECT_TRUE(Encode(back) == Encode(r));
}

// Frame times and pointer positions on their grids, off them, and the odd
// values a file can still hold: each comes back as it was, bit for bit.
TEST(ReplayFile, FrameTimesAndPointerPositionsComeBackBitForBit) {
  Replay r = Sample();
  // Mixes whole multiples of 1/4096 with values between them: 1/60 is about 68.27/4096. Zero
  // stands at both ends, and Time::kMaxDelta is the longest frame used here.
  const float times[] = {0.0f,
                         1.0f / 60.0f,
                         17.0f / 4096.0f,
                         68.0f / 4096.0f,
                         0.0123456f,
                         Time::kMaxDelta,
                         1e-30f,
                         67.0f / 4096.0f,
                         69.0f / 4096.0f,
                         0.0f};
  r.frameTimes.assign(std::begin(times), std::end(times));
  r.events.clear();
  const float places[] = {0.0f, 640.0f, 640.0625f, -3.5f, 1e9f, 12.345678f, -0.0f, 1279.9375f, 3e-39f};
  std::uint32_t f = 0;
  for (float x : places) {
    InputEvent e;
    e.kind = InputEvent::Kind::PointerMove;
    e.x = x;
    // The negated copy tests the other sign of each place as well; 0.0f in x gives -0.0f in y.
    e.y = -x;
    // An event must name a recorded frame. There are ten frame times and nine places, so the
    // frames used are 0 to 8.
    r.events.push_back({f++ % 10, e});
  }
  Replay back;
  std::string error;
  ASSERT_TRUE(Decode(Encode(r), back, error)) << error;
  ASSERT_EQ(back.frameTimes.size(), r.frameTimes.size());
  for (std::size_t i = 0; i < r.frameTimes.size(); ++i)
    EXPECT_EQ(std::memcmp(&back.frameTimes[i], &r.frameTimes[i], 4), 0) << "frame " << i << ": " << r.frameTimes[i];
  ASSERT_EQ(back.events.size(), r.events.size());
  // Compared as bytes because == calls -0.0f and 0.0f equal and would not notice a lost sign.
  for (std::size_t i = 0; i < r.events.size(); ++i) {
    EXPECT_EQ(std::memcmp(&back.events[i].event.x, &r.events[i].event.x, 4), 0) << places[i];
    EXPECT_EQ(std::memcmp(&back.events[i].event.y, &r.events[i].event.y, 4), 0) << places[i];
  }
}

// A window's frame times go on the grid without the clock drifting from the
// real one: the rounding is carried to the next frame.
TEST(ReplayFile, SnappedFrameTimesFollowTheRealClock) {
  // SnapFrameTime keeps the unrounded remainder in carry, so the same variable has to be passed to
  // each call in turn.
  double carry = 0.0, real = 0.0, game = 0.0;
  for (int i = 0; i < 6000; ++i) {
    const double interval = 1.0 / 60.0 + 0.0007 * std::sin(i * 0.7);
    const float dt = SnapFrameTime(interval, carry);
    // nearbyint leaves whole numbers alone, so the two sides are equal only when dt is a whole
    // number of grid steps.
    EXPECT_EQ(dt * kFrameTimeGrid, std::nearbyint(dt * kFrameTimeGrid)) << "frame " << i;
    real += interval;
    game += dt;
    // With the remainder carried, the clocks stay within half a step however long the run is.
    // Without it, errors could add up over the 6000 frames. The 1e-9 allows for rounding in the
    // two sums.
    ASSERT_LE(std::fabs(real - game), 0.5 / kFrameTimeGrid + 1e-9) << "frame " << i;
  }
  EXPECT_EQ(SnapFrameTime(std::nan(""), carry), 0.0f);
}

// Tests Pose::From alone, with no file and none of its coarser steps. The 0.0005 tolerance suits
// positions kept to a thousandth: 123.4567 kept as 123.457 is 0.0003 off.
TEST(ReplayFile, PosesKeepTheirPathToHalfAMillimetre) {
  const Vec3 at{123.4567f, -0.0012f, 7.0f};
  const Quat turn = Quat::Euler({0, 0, 33.3f});
  const Pose p = Pose::From(at, turn);
  EXPECT_NEAR(p.Position().x, at.x, 0.0005f);
  EXPECT_NEAR(p.Position().y, at.y, 0.0005f);
  EXPECT_NEAR(p.Rotation().z, turn.z, 1e-4f);
  EXPECT_NEAR(p.Rotation().w, turn.w, 1e-4f);
  // Nothing that is not a number reaches the file as one.
  const Pose odd = Pose::From({std::nanf(""), std::numeric_limits<float>::infinity(), 1e30f}, Quat::Identity());
  EXPECT_EQ(odd.x, 0);
  EXPECT_EQ(odd.y, 0);
  // A finite number that is too large ends up at the far end of the range on its own side, unlike
  // infinity, which becomes 0. Wrapping round would have made it negative or small.
  EXPECT_GT(odd.z, 1'000'000'000);
}

// Ninety seconds of a level as a window records it: frame times that wander
// around 60 fps (on the grid), a press every second or so, and a craft climbing
// and diving all the way. A few kilobytes.
TEST(ReplayFile, ANinetySecondFlightIsAFewKilobytes) {
  Replay r;
  r.simulationVersion = 1;
  r.scene = "_Level_1-10";
  double carry = 0.0;
  for (int i = 0; i < 90 * 60; ++i)
    r.frameTimes.push_back(SnapFrameTime(1.0 / 60.0 + 0.0009 * std::sin(i * 1.3), carry));
  // A press lasts 22 frames and a new one starts each 61. The loop condition keeps the release
  // inside the 5400 frames, since an event past the last frame is refused. It comes to 88 presses,
  // or 176 events.
  for (std::uint32_t f = 30; f + 22 < 90 * 60; f += 61) {
    InputEvent e;
    e.key = KeyCode::Space;
    e.kind = InputEvent::Kind::KeyDown;
    r.events.push_back({f, e});
    e.kind = InputEvent::Kind::KeyUp;
    r.events.push_back({f + 22, e});
  }
  r.tracks.resize(1);
  float y = 4.5f, vy = 0.0f;
  // Poses are taken 50 times a second and frames 60 times, so the track has 4500 entries beside
  // 5400 frame times.
  for (int i = 0; i < 90 * 50; ++i) {
    const bool held = (i / 37) % 2 == 0;
    // Speed changes by 8 * 0.02 = 0.16 a step. The first climb of 37 steps would reach 5.92, so
    // the clamp at 5 takes effect and the path has both curves and straight stretches.
    vy = std::clamp(vy + (held ? 8.0f : -8.0f) * 0.02f, -5.0f, 5.0f);
    y += vy * 0.02f;
    r.tracks[0].push_back(Pose::From({3.0f * 0.02f * i, y, 0.0f}, Quat::Euler({vy * 2.0f, 0, vy * 9.0f})));
  }
  // 4096 bytes for 4500 poses is less than one byte a pose, with frame times and events included.
  // Storing whole poses would go far beyond it.
  EXPECT_LT(Encode(r).size(), 4u * 1024u);
  Replay back;
  std::string error;
  ASSERT_TRUE(Decode(Encode(r), back, error)) << error;
  ExpectSamePath(r.tracks, back.tracks);
  EXPECT_EQ(back.frameTimes, r.frameTimes);
}

// A pose at the edge of its range stays inside it (a quaternion part of one).
TEST(ReplayFile, PosesAtTheEdgeOfTheirRangeStayInIt) {
  Replay r = Sample();
  r.tracks.assign(1, {});
  for (int i = 0; i < 40; ++i) {
    // The track jumps from one far end to the other between poses 19 and 20, which makes the
    // change from pose to pose very large as well as the values.
    Pose p = Pose::From({i < 20 ? 2.0e6f : -2.0e6f, 0, 0}, Quat::Identity());
    // 32767 is the largest 16-bit value. Rounding it up to the next step would not fit, so this
    // fails if the result is not held within the range. Other poses sit just below, such as 32760
    // for i = 1.
    p.qw = static_cast<std::int16_t>(i % 3 == 0 ? 32767 : 32767 - 7 * i);
    p.qx = static_cast<std::int16_t>(-p.qw);
    r.tracks[0].push_back(p);
  }
  Replay back;
  std::string error;
  ASSERT_TRUE(Decode(Encode(r), back, error)) << error;
  ExpectSamePath(r.tracks, back.tracks);
}

// Each damaged file is refused with a line saying what is wrong.
TEST(ReplayFile, DamagedFilesAreRefusedWithAReason) {
  const std::string good = Encode(Sample());
  // Each call changes its own copy of the good bytes, so the cases do not affect one another.
  auto with = [&](auto change) {
    std::string b = good;
    change(b);
    return b;
  };
  // These replays are spoiled before encoding, so their checksum matches and Decode gets as far as
  // checking the values. That also means Encode has to write such values without refusing them.
  Replay nanTimes = Sample();
  nanTimes.frameTimes[10] = std::nanf("");
  Replay longFrame = Sample();
  longFrame.frameTimes[3] = 5.0f;
  Replay negative = Sample();
  negative.frameTimes[0] = -0.01f;
  Replay lateEvent = Sample();
  // Frames count from 0, so the number of frames is the first index that is out of range.
  lateEvent.events.push_back({static_cast<std::uint32_t>(lateEvent.frameTimes.size()), InputEvent{}});
  Replay tooManyFrames = Sample();
  tooManyFrames.frameTimes.assign(kMaxFrames + 1, 0.016f);
  Replay noScene = Sample();
  noScene.scene.clear();
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not a replay"},
      {"another kind of file", "\x89PNG\r\n\x1a\n" + std::string(40, 'x'), "not a replay"},
      {"unknown format version", with([](std::string& b) { b[4] = 9; }), "format 9"},
      {"the first format (exact poses, plain floats)", with([](std::string& b) { b[4] = 1; }), "format 1 is not"},
      {"cut short", good.substr(0, good.size() - 7), "cut short"},
      {"bytes after its end", good + "xyz", "cut short"},
      {"a changed byte", with([](std::string& b) { b[b.size() / 2] ^= 0x40; }), "checksum"},
      {"over the size cap", good + std::string(kMaxFileBytes, '\0'), "more than a replay may be"},
      {"a frame time that is not a number", Encode(nanTimes), "not a frame's"},
      {"a frame longer than the clock takes", Encode(longFrame), "not a frame's"},
      {"a negative frame time", Encode(negative), "not a frame's"},
      {"an event past the last frame", Encode(lateEvent), "after the last frame"},
      {"absurdly many frames", Encode(tooManyFrames), "more than"},
      {"no scene", Encode(noScene), "scene name is empty"},
  };
  // The expected words also fix the order of checks. The two format cases leave the checksum stale
  // yet must be reported by format, and extra bytes must be reported as a wrong length, so both
  // checks come before the checksum.
  for (const auto& c : cases) {
    Replay out;
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, out, error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

TEST(ReplayFile, WritesWholeFilesAndRefusesWhatIsNotAFile) {
  test::TempContent dir;
  const std::string path = dir.Path("run.hwr");
  std::string error;
  ASSERT_TRUE(WriteFile(path, Sample(), error)) << error;
  Replay back;
  ASSERT_TRUE(ReadFile(path, back, error)) << error;
  ExpectSame(Sample(), back);
  // The data goes to a file with .new added to its name first; none may be left behind after a
  // successful write.
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  // Written again over itself: replaced whole.
  Replay other = Sample();
  other.scene = "Endless";
  ASSERT_TRUE(WriteFile(path, other, error)) << error;
  ASSERT_TRUE(ReadFile(path, back, error));
  EXPECT_EQ(back.scene, "Endless");
  // A symlink in the way of the temporary file is not followed.
  const std::string victim = dir.Path("victim.txt");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // link is made.
  std::ofstream(victim) << "keep me";
  // Puts a link where the temporary file will go. Opening that name in the ordinary way would
  // follow it and overwrite victim.txt with replay data.
  std::filesystem::create_symlink(victim, dir.Path("second.hwr.new"));
  ASSERT_TRUE(WriteFile(dir.Path("second.hwr"), Sample(), error)) << error;
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "keep me");
}

// Opening a FIFO for writing normally waits for a reader, and there is none here, so the refusal
// has to come from looking at what the path is. Replacing it by a rename would also be wrong,
// which the last check covers.
TEST(ReplayFile, AFifoWhereTheReplayGoesIsNeitherReplacedNorWrittenThrough) {
  HW_SKIP_IN_BROWSER("the page's file system has no FIFOs");
  test::TempContent dir;
  std::string error;
  const std::string fifo = dir.Path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(WriteFile(fifo, Sample(), error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos);
  struct stat st {};
  // lstat describes the entry itself, so a link put in place of the FIFO would show up as a link.
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(ReplayFile, ReadingIsCappedAndSaysWhichFile) {
  test::TempContent dir;
  std::string error;
  Replay out;
  EXPECT_FALSE(ReadFile(dir.Path("missing.hwr"), out, error));
  EXPECT_NE(error.find("missing.hwr"), std::string::npos);
  // An empty name gives the path of the temporary folder itself.
  EXPECT_FALSE(ReadFile(dir.Path(""), out, error));
  EXPECT_NE(error.find("folder"), std::string::npos);
  {
    std::ofstream big(dir.Path("big.hwr"), std::ios::binary);
    // A valid replay comes first, so nothing but the size speaks against the file. The block
    // closes the stream, and so writes out its buffer, before the file is read.
    big << Encode(Sample()) << std::string(kMaxFileBytes, 'x');
  }
  EXPECT_FALSE(ReadFile(dir.Path("big.hwr"), out, error));
  EXPECT_NE(error.find("larger than a replay may be"), std::string::npos);
}

}  // namespace
}  // namespace hw::replay
