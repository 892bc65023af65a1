/*
 * Turns a recorded run into a compact byte string and back, and moves that string to and from
 * disk. Writing goes from the Replay through a column-wise payload of variable-length numbers,
 * which zlib packs behind a fixed header; reading checks the header, inflates the payload and
 * decodes it in the same field order. Writer and Reader mirror each other, so a change to one
 * side's order, tags or limits needs the same change on the other. Floats on a known grid and
 * poses are stored as small differences, with both sides tracking the same running values. Reader
 * keeps its first error and yields zeros once the input runs out, so decoding code checks ok() at
 * intervals instead of after each read.
 */
#include "engine/replay/replay.h"

#include "engine/core/file_read.h"
#include "engine/core/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace hw::replay {
namespace {

constexpr char kMagic[4] = {'H', 'W', 'R', 'P'};
// Magic 4, format 2, simulation version 2, payload size 4, packed size 4 and checksum 4 make 20;
// EncodeRawPayload writes them in this order and Decode reads them at offsets 0, 4, 6, 8, 12 and
// 16.
constexpr std::size_t kHeaderBytes = 20;

// Scales, clamps and then rounds, so the cast at the end stays within the limit. Halves round away
// from zero: 0.5 at scale 32767 is 16383.5 and becomes 16384. NaN and infinity become 0, since
// clamping cannot give a NaN a place.
std::int32_t Quantize(float v, float scale, float limit) {
  if (!std::isfinite(v)) return 0;
  const float c = std::clamp(v * scale, -limit, limit);
  return static_cast<std::int32_t>(std::lround(c));
}

// --- writing

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  // Seven bits to a byte, lowest first, with the high bit set while more follow. 300 is written as
  // 0xAC 0x02, and the do-while makes 0 still take one byte.
  void U(std::uint64_t v) {
    do {
      std::uint8_t b = v & 0x7F;
      v >>= 7;
      Byte(v ? (b | 0x80) : b);
    } while (v);
  }
  // Moves the sign to the lowest bit so that small negative numbers stay short too: 0, -1, 1, -2
  // become 0, 1, 2, 3.
  void S(std::int64_t v) { U((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  // Low byte first by shifting, so the file does not depend on the machine's byte order.
  void Fixed32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Fixed64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // The bits are copied rather than the value converted, so -0 and NaN payloads are not altered by
  // arithmetic.
  void F32(float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    Fixed32(v);
  }
  void F64(double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    Fixed64(v);
  }
  // Cuts long text at the same cap the reader enforces, so an overlong string is shortened here
  // and does not make the file unreadable. The cut counts bytes, not characters.
  void Text(std::string_view s) {
    const std::size_t n = std::min(s.size(), kMaxTextBytes);
    U(n);
    out_.append(s.data(), n);
  }
  // A value on a grid of 1/`grid` (a power of two) as its change from the last
  // one on it, in steps (even tag); anything else as the float itself (odd tag).
  void GridFloat(float v, float grid, std::int64_t& last) {
    // Scaling by a power of two only shifts the exponent, so the whole-number test is exact. The
    // 2.0e9 bound matches the range Reader::GridFloat accepts.
    const float scaled = v * grid;
    const bool onGrid = std::isfinite(scaled) && scaled == std::nearbyint(scaled) && std::fabs(scaled) < 2.0e9f &&
                        !(scaled == 0.0f && std::signbit(scaled));  // -0 is kept as itself
    if (onGrid) {
      const auto n = static_cast<std::int64_t>(scaled);
      const std::int64_t change = n - last;
      // The change gets its sign folded into the lowest bit, then one more shift leaves a 0 there
      // as the tag. From 0 to step 3: 3 folds to 6 and is written as 12. An unchanged value is a
      // single 0 byte.
      U(((static_cast<std::uint64_t>(change) << 1) ^ static_cast<std::uint64_t>(change >> 63)) << 1);
      last = n;
    } else {
      // `last` stays as it was, so the next value on the grid is a change from the last one that
      // was on it; the reader skips its update in the same way.
      U(1);
      F32(v);
    }
  }

 private:
  std::string& out_;
};

// A pose part's prediction from the two before it (steady motion costs nothing).
std::int64_t Predict(std::size_t i, std::int64_t r1, std::int64_t r2) { return i == 0 ? 0 : i == 1 ? r1 : 2 * r1 - r2; }

// The numbering of the parts is also their order in the file: 0 to 2 are the position, 3 to 6 the
// rotation. PartStep and PartLimit split at 3 and must agree with SetPart.
std::int64_t PartOf(const Pose& p, int k) {
  const std::int64_t parts[7] = {p.x, p.y, p.z, p.qx, p.qy, p.qz, p.qw};
  return parts[k];
}
// The narrowing casts lose nothing as long as the value came from Land, which holds it within the
// part's range.
void SetPart(Pose& p, int k, std::int64_t v) {
  switch (k) {
    case 0: p.x = static_cast<std::int32_t>(v); break;
    case 1: p.y = static_cast<std::int32_t>(v); break;
    case 2: p.z = static_cast<std::int32_t>(v); break;
    case 3: p.qx = static_cast<std::int16_t>(v); break;
    case 4: p.qy = static_cast<std::int16_t>(v); break;
    case 5: p.qz = static_cast<std::int16_t>(v); break;
    default: p.qw = static_cast<std::int16_t>(v); break;
  }
}
std::int64_t PartStep(int k) { return k < 3 ? kPositionStep : kTurnStep; }
std::int64_t PartLimit(int k) { return k < 3 ? std::numeric_limits<std::int32_t>::max() : 32767; }
// Where a part lands: the prediction plus whole steps, kept inside the part's range.
std::int64_t Land(int k, std::int64_t predicted, std::int64_t steps) {
  // The limits are symmetric, so the lowest value of the integer type itself is not reachable.
  // Writer and reader both go through this clamp, which keeps their predictions equal even at the
  // edge.
  return std::clamp(predicted + steps * PartStep(k), -PartLimit(k), PartLimit(k));
}

// These three tests decide which columns an event has a value in, for writing and reading alike. A
// kind added to one of them changes the layout of files that contain it; touch events are in both
// the position and the id column.
bool HasPosition(InputEvent::Kind k) {
  using K = InputEvent::Kind;
  return k == K::PointerMove || k == K::PointerDown || k == K::PointerUp || k == K::TouchDown || k == K::TouchUp ||
         k == K::TouchMove;
}
bool HasId(InputEvent::Kind k) {
  using K = InputEvent::Kind;
  return k == K::TouchDown || k == K::TouchUp || k == K::TouchMove || k == K::ControllerAdded ||
         k == K::ControllerRemoved || k == K::ControllerButtonDown || k == K::ControllerButtonUp;
}
bool HasKey(InputEvent::Kind k) { return k == InputEvent::Kind::KeyDown || k == InputEvent::Kind::KeyUp; }

// Same order as ReadClock. inFixedStep is not stored; the reader sets it to false.
void WriteClock(Writer& w, const Time::State& t) {
  w.F64(t.time);
  w.F64(t.unscaledTime);
  w.F64(t.fixedTime);
  w.F64(t.fixedAccumulator);
  w.F32(t.deltaTime);
  w.F32(t.unscaledDeltaTime);
  w.F32(t.fixedDeltaTime);
  w.F32(t.timeScale);
  w.S(t.frameCount);
  w.S(t.targetFrameRate);
}

std::string EncodePayload(const Replay& r) {
  std::string p;
  Writer w(p);
  w.Text(r.scene);
  // The count is capped just as the loop is, so it equals the number of entries that follow.
  // Entries past the cap are left out.
  w.U(std::min(r.meta.size(), kMaxEntries));
  for (std::size_t i = 0; i < r.meta.size() && i < kMaxEntries; ++i) {
    w.Text(r.meta[i].first);
    w.Text(r.meta[i].second);
  }
  w.U(std::min(r.store.size(), kMaxEntries));
  for (std::size_t i = 0; i < r.store.size() && i < kMaxEntries; ++i) {
    const StoredValue& v = r.store[i];
    w.Text(v.key);
    w.Byte(static_cast<std::uint8_t>(v.type));
    if (v.type == StoredValue::Type::Int) w.S(v.intValue);
    else if (v.type == StoredValue::Type::Float) w.F32(v.floatValue);
    else w.Text(v.text);
  }
  // Fixed width, because a number using all 64 bits would take ten bytes in the variable form.
  w.Fixed32(r.random.seed);
  w.Fixed64(r.random.seeds);
  w.Fixed64(r.random.shared);
  WriteClock(w, r.clock);
  w.S(r.screenWidth);
  w.S(r.screenHeight);
  // Frame times as runs of equal values: a fixed-rate run is one pair, and a
  // window's times (on the frame-time grid) a byte or so each.
  w.U(r.frameTimes.size());
  // The number of runs stands ahead of them, so they are counted in a pass of their own. Both
  // passes compare bits, not values: 0 and -0 start different runs, while a NaN equals its own
  // copy. Their tests must stay alike or the count would be wrong.
  std::size_t runs = 0;
  for (std::size_t i = 0; i < r.frameTimes.size(); ++i)
    if (i == 0 || std::memcmp(&r.frameTimes[i], &r.frameTimes[i - 1], 4) != 0) ++runs;
  w.U(runs);
  std::int64_t lastTime = 0;
  // Each round handles one run and jumps to its end: times a, a, a, b give the pairs (3, a) and
  // (1, b).
  for (std::size_t i = 0; i < r.frameTimes.size();) {
    std::size_t j = i + 1;
    while (j < r.frameTimes.size() && std::memcmp(&r.frameTimes[j], &r.frameTimes[i], 4) == 0) ++j;
    w.U(j - i);
    w.GridFloat(r.frameTimes[i], kFrameTimeGrid, lastTime);
    i = j;
  }
  // Events column by column (frames, kinds, keys, ids, positions): alike values
  // sit together and compress well.
  w.U(r.events.size());
  // Capped at the number of events, since the reader refuses a larger figure.
  w.U(std::min<std::size_t>(r.startEvents, r.events.size()));
  std::uint32_t lastFrame = 0;
  for (const TimedEvent& e : r.events) {
    // Gaps between frames, so frames 0, 0, 5, 9 are stored as 0, 0, 5, 4. The events must be in
    // frame order: the subtraction is unsigned and a step back would wrap to a huge gap.
    w.U(e.frame - lastFrame);
    lastFrame = e.frame;
  }
  // Kinds come before the sparse columns because the reader needs them to know which events own a
  // key, an id or a position.
  for (const TimedEvent& e : r.events) w.Byte(static_cast<std::uint8_t>(e.event.kind));
  for (const TimedEvent& e : r.events)
    if (HasKey(e.event.kind)) w.U(static_cast<std::uint32_t>(e.event.key));
  for (const TimedEvent& e : r.events)
    if (HasId(e.event.kind)) w.S(e.event.id);
  // One running value per axis, shared by pointer and touch events in the order they occur.
  std::int64_t lastX = 0, lastY = 0;
  for (const TimedEvent& e : r.events)
    if (HasPosition(e.event.kind)) {
      w.GridFloat(e.event.x, kPointerGrid, lastX);
      w.GridFloat(e.event.y, kPointerGrid, lastY);
    }
  // Poses part by part, each as whole steps from what its last two predict.
  w.U(r.tracks.size());
  for (const auto& track : r.tracks) {
    w.U(track.size());
    for (int k = 0; k < 7; ++k) {
      // The two previous values as the reader will have them, not as they were recorded.
      // Predicting from the recorded ones would let the rounding of each step pile up along the
      // track on reading.
      std::int64_t r1 = 0, r2 = 0;
      for (std::size_t i = 0; i < track.size(); ++i) {
        // After values 10 and 20 the prediction is 2 * 20 - 10 = 30, so steady motion stores 0.
        // The first pose is predicted as 0 and the second as equal to the first.
        const std::int64_t predicted = Predict(i, r1, r2), actual = PartOf(track[i], k);
        const std::int64_t off = actual - predicted, step = PartStep(k);
        // Rounds to the nearest whole step. Division truncates toward zero, so negative offsets
        // are negated first to round the same way: with a step of 4, an offset of 7 gives (7 + 2)
        // / 4 = 2 and -7 gives -2.
        std::int64_t steps = off >= 0 ? (off + step / 2) / step : -((-off + step / 2) / step);
        // At the edge of the range a step more lands on the edge itself: closer, and
        // a file read back and written again keeps the same path.
        for (const std::int64_t other : {steps + 1, steps - 1})
          if (std::llabs(Land(k, predicted, other) - actual) < std::llabs(Land(k, predicted, steps) - actual))
            steps = other;
        w.S(steps);
        r2 = r1;
        r1 = Land(k, predicted, steps);
      }
    }
  }
  return p;
}

// --- reading

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t left() const { return in_.size() - at_; }
  // Keeps the first reason only, since later failures usually follow from it. Returns false so
  // that callers can return the call itself.
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }
  std::uint8_t Byte() {
    // Past the end the result is 0 with the error set, so a caller that loops on values must test
    // ok() to stop.
    if (at_ >= in_.size()) return Fail("the file ends early"), 0;
    return static_cast<std::uint8_t>(in_[at_++]);
  }
  std::uint64_t U() {
    std::uint64_t v = 0;
    // Shifts 0 to 63 in sevens allow ten bytes, enough for 64 bits; a tenth byte that still asks
    // for more is an error.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = Byte();
      if (!ok()) return 0;
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail("a number runs past 64 bits");
    return 0;
  }
  std::int64_t S() {
    const std::uint64_t u = U();
    // Undoes Writer::S: 3 becomes 1 ^ -1 = -2.
    return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
  }
  // A count that must fit `cap` and, at `minBytes` each, what is left of the payload.
  std::size_t Count(const char* what, std::size_t cap, std::size_t minBytes) {
    // The size test divides what is left instead of multiplying the count, which could overflow.
    // It keeps a short file from claiming a count that would reserve far more memory than its
    // content needs; minBytes 0 turns the test off.
    const std::uint64_t n = U();
    if (!ok()) return 0;
    if (n > cap) return Fail(std::string(what) + ": " + std::to_string(n) + " is more than " + std::to_string(cap)), 0;
    if (minBytes && n > left() / minBytes)
      return Fail(std::string(what) + ": " + std::to_string(n) + " cannot fit in the file"), 0;
    return static_cast<std::size_t>(n);
  }
  std::int32_t S32(const char* what) {
    const std::int64_t v = S();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      return Fail(std::string(what) + " is out of range"), 0;
    return static_cast<std::int32_t>(v);
  }
  std::uint32_t Fixed32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return v;
  }
  std::uint64_t Fixed64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    return v;
  }
  float F32() {
    const std::uint32_t v = Fixed32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  double F64() {
    const std::uint64_t v = Fixed64();
    double d;
    std::memcpy(&d, &v, 8);
    return d;
  }
  std::string Text(const char* what) {
    const std::size_t n = Count(what, kMaxTextBytes, 1);
    if (!ok()) return {};
    // Count has already checked that n bytes are left, so substr returns all of them.
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  float GridFloat(float grid, std::int64_t& last, const char* what) {
    const std::uint64_t tag = U();
    if (!ok()) return 0.0f;
    // An odd tag means a raw float follows, and 1 is the only odd tag the writer uses.
    if (tag & 1) return tag == 1 ? F32() : (Fail(std::string(what) + " is not a number this file can hold"), 0.0f);
    const std::uint64_t z = tag >> 1;
    const std::int64_t change = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
    // Two grid numbers within 2.0e9 of zero differ by at most 4.0e9, less than 2^32, so a written
    // change passes. Bounding it before the addition below keeps that sum from overflowing.
    if (change < -(std::int64_t{1} << 32) || change > (std::int64_t{1} << 32))
      return Fail(std::string(what) + " is out of range"), 0.0f;
    const std::int64_t n = last + change;
    if (n < -2'000'000'000 || n > 2'000'000'000) return Fail(std::string(what) + " is out of range"), 0.0f;
    last = n;
    // The number came from a float and the grid is a power of two, so the division gives back the
    // exact value that was written.
    return static_cast<float>(n) / grid;
  }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
  std::string error_;
};

bool ReadClock(Reader& rd, Time::State& t) {
  t.time = rd.F64();
  t.unscaledTime = rd.F64();
  t.fixedTime = rd.F64();
  t.fixedAccumulator = rd.F64();
  t.deltaTime = rd.F32();
  t.unscaledDeltaTime = rd.F32();
  t.fixedDeltaTime = rd.F32();
  t.timeScale = rd.F32();
  t.frameCount = rd.S32("the frame count");
  t.targetFrameRate = rd.S32("the frame rate");
  t.inFixedStep = false;
  if (!rd.ok()) return false;
  // Finiteness is tested by name because infinity would pass the one-sided comparisons. The two
  // frame deltas need only be finite, while the fixed step must lie between 0.0001 and 1 second
  // and the accumulator between 0 and 1.
  const bool sane = std::isfinite(t.time) && std::isfinite(t.unscaledTime) && std::isfinite(t.fixedTime) &&
                    std::isfinite(t.fixedAccumulator) && t.fixedAccumulator >= 0 && std::isfinite(t.timeScale) &&
                    t.timeScale >= 0 && std::isfinite(t.fixedDeltaTime) && t.fixedDeltaTime >= 0.0001f &&
                    t.fixedDeltaTime <= 1.0f && t.fixedAccumulator <= 1.0 && std::isfinite(t.deltaTime) &&
                    std::isfinite(t.unscaledDeltaTime) && t.frameCount >= 0;
  return sane || rd.Fail("the clock at the run's start is not a clock");
}

// Appends to r's lists and measures frameTimes by its size, so r must start out empty, as Decode
// makes it. On failure r may be partly filled and only the error is meaningful.
bool DecodePayload(std::string_view payload, Replay& r, std::string& error) {
  Reader rd(payload);
  r.scene = rd.Text("the scene name");
  if (rd.ok() && r.scene.empty()) rd.Fail("the scene name is empty");
  // Two bytes is the least an entry can take: a length byte each for an empty key and an empty
  // value.
  const std::size_t metaCount = rd.Count("metadata entries", kMaxEntries, 2);
  for (std::size_t i = 0; i < metaCount && rd.ok(); ++i) {
    std::string key = rd.Text("a metadata key");
    std::string value = rd.Text("a metadata value");
    r.meta.emplace_back(std::move(key), std::move(value));
  }
  // At least a key length, a type byte and one byte of value.
  const std::size_t storeCount = rd.Count("stored values", kMaxEntries, 3);
  for (std::size_t i = 0; i < storeCount && rd.ok(); ++i) {
    StoredValue v;
    v.key = rd.Text("a stored key");
    const std::uint8_t type = rd.Byte();
    // Checked before the cast, so no value outside the enum is stored.
    if (type > 2) {
      rd.Fail("stored value \"" + v.key + "\" has an unknown type");
      break;
    }
    v.type = static_cast<StoredValue::Type>(type);
    if (v.type == StoredValue::Type::Int) v.intValue = rd.S32("a stored whole number");
    else if (v.type == StoredValue::Type::Float) v.floatValue = rd.F32();
    else v.text = rd.Text("a stored text");
    if (v.key.empty()) rd.Fail("a stored value has no key");
    r.store.push_back(std::move(v));
  }
  r.random.seed = rd.Fixed32();
  r.random.seeds = rd.Fixed64();
  r.random.shared = rd.Fixed64();
  if (rd.ok()) ReadClock(rd, r.clock);
  r.screenWidth = rd.S32("the screen width");
  r.screenHeight = rd.S32("the screen height");
  if (rd.ok() && (r.screenWidth < 0 || r.screenHeight < 0 || r.screenWidth > 16384 || r.screenHeight > 16384))
    rd.Fail("the screen size is not a screen's");
  // No minimum size per frame here, because one run of a few bytes can stand for many frames;
  // kMaxFrames alone bounds the memory.
  const std::size_t frames = rd.Count("frames", kMaxFrames, 0);
  // A run covers at least one frame, so there cannot be more runs than frames, and each takes at
  // least a length byte and a tag byte.
  const std::size_t runs = rd.Count("runs of frame times", frames, 2);
  if (rd.ok()) r.frameTimes.reserve(frames);
  std::int64_t lastTime = 0;
  for (std::size_t i = 0; i < runs && rd.ok(); ++i) {
    const std::uint64_t n = rd.U();
    const float dt = rd.GridFloat(kFrameTimeGrid, lastTime, "a frame time");
    if (!rd.ok()) break;
    // The runs so far never exceed the total, so the subtraction cannot go below zero. With 10
    // frames and 8 filled, a run of 3 is refused before anything is inserted.
    if (n == 0 || n > frames - r.frameTimes.size()) {
      rd.Fail("the frame times do not add up to the frame count");
      break;
    }
    // A raw float can hold any bit pattern, so NaN, negative and overlong times are turned away
    // here.
    if (!std::isfinite(dt) || dt < 0.0f || dt > Time::kMaxDelta) {
      rd.Fail("a frame time of " + std::to_string(dt) + " s is not a frame's");
      break;
    }
    r.frameTimes.insert(r.frameTimes.end(), static_cast<std::size_t>(n), dt);
  }
  // The loop refuses too many frames; this catches too few.
  if (rd.ok() && r.frameTimes.size() != frames) rd.Fail("the frame times do not add up to the frame count");
  const std::size_t events = rd.Count("input events", kMaxEvents, 2);
  const std::uint64_t startEvents = rd.U();
  if (rd.ok() && startEvents > events) rd.Fail("more events before the run than events");
  r.startEvents = static_cast<std::uint32_t>(startEvents);
  if (rd.ok()) r.events.resize(events);
  std::uint64_t frame = 0;
  for (std::size_t i = 0; i < events && rd.ok(); ++i) {
    frame += rd.U();
    // Holds for the events before the run as well: they carry frame 0, so a file with events needs
    // at least one frame.
    if (rd.ok() && frame >= frames) rd.Fail("an input event comes after the last frame");
    r.events[i].frame = static_cast<std::uint32_t>(frame);
  }
  for (std::size_t i = 0; i < events && rd.ok(); ++i) {
    const std::uint8_t kind = rd.Byte();
    if (rd.ok() && kind >= static_cast<std::uint8_t>(InputEvent::Kind::Count))
      rd.Fail("an input event of unknown kind " + std::to_string(kind));
    r.events[i].event.kind = static_cast<InputEvent::Kind>(kind);
  }
  for (std::size_t i = 0; i < events && rd.ok(); ++i) {
    if (!HasKey(r.events[i].event.kind)) continue;
    const std::uint64_t key = rd.U();
    // Key 0 is refused along with those past the end of the enum.
    if (rd.ok() && (key == 0 || key >= static_cast<std::uint64_t>(KeyCode::Count)))
      rd.Fail("an input event names an unknown key");
    r.events[i].event.key = static_cast<KeyCode>(key);
  }
  for (std::size_t i = 0; i < events && rd.ok(); ++i)
    if (HasId(r.events[i].event.kind)) r.events[i].event.id = rd.S();
  std::int64_t lastX = 0, lastY = 0;
  for (std::size_t i = 0; i < events && rd.ok(); ++i) {
    InputEvent& e = r.events[i].event;
    if (!HasPosition(e.kind)) continue;
    e.x = rd.GridFloat(kPointerGrid, lastX, "an input event's position");
    e.y = rd.GridFloat(kPointerGrid, lastY, "an input event's position");
    if (rd.ok() && !(std::isfinite(e.x) && std::isfinite(e.y))) rd.Fail("an input event is at no position");
  }
  // The list was sized before its columns were read, so after a failure its entries may be half
  // filled; they are dropped.
  if (!rd.ok()) r.events.clear();
  const std::size_t tracks = rd.Count("tracks", kMaxTracks, 1);
  for (std::size_t t = 0; t < tracks && rd.ok(); ++t) {
    // Seven parts of at least one byte each make a step's minimum.
    const std::size_t steps = rd.Count("steps of a track", kMaxSteps, 7);
    std::vector<Pose> track(rd.ok() ? steps : 0);
    for (int k = 0; k < 7 && rd.ok(); ++k) {
      std::int64_t r1 = 0, r2 = 0;
      for (std::size_t i = 0; i < steps && rd.ok(); ++i) {
        const std::int64_t moved = rd.S();
        // Bounded before it is added, so a hostile file cannot overflow the sums.
        if (moved < -(std::int64_t{1} << 40) || moved > (std::int64_t{1} << 40)) {
          rd.Fail("a pose of track " + std::to_string(t) + " is out of range");
          break;
        }
        // The same prediction and clamp as in EncodePayload, fed with the values just decoded, so
        // both sides follow one path.
        const std::int64_t at = Land(k, Predict(i, r1, r2), moved);
        SetPart(track[i], k, at);
        r2 = r1;
        r1 = at;
      }
    }
    r.tracks.push_back(std::move(track));
  }
  // Leftover bytes mean the payload does not have the layout read here, even if each field passed.
  if (rd.ok() && rd.left() != 0) rd.Fail(std::to_string(rd.left()) + " bytes follow the end of the run");
  if (!rd.ok()) {
    error = rd.error();
    return false;
  }
  return true;
}

// The bytes go through unsigned char, since a negative char would fill the upper bits when
// widened. The caller makes sure four bytes exist at the offset; Decode checks the header's length
// first.
std::uint32_t Le32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}
std::uint16_t Le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

}  // namespace

Pose Pose::From(const Vec3& p, const Quat& q) {
  // Kept below the int32 maximum, which a float cannot represent exactly and would round up to
  // 2^31, one too many for the cast.
  constexpr float kInt32 = 2.0e9f;
  return {Quantize(p.x, 1000.0f, kInt32),
          Quantize(p.y, 1000.0f, kInt32),
          Quantize(p.z, 1000.0f, kInt32),
          static_cast<std::int16_t>(Quantize(q.x, 32767.0f, 32767.0f)),
          static_cast<std::int16_t>(Quantize(q.y, 32767.0f, 32767.0f)),
          static_cast<std::int16_t>(Quantize(q.z, 32767.0f, 32767.0f)),
          static_cast<std::int16_t>(Quantize(q.w, 32767.0f, 32767.0f))};
}

float SnapFrameTime(double seconds, double& carry) {
  if (!std::isfinite(seconds)) return 0.0f;
  const double wanted = seconds + carry;
  const double snapped = std::max(0.0, std::round(wanted * kFrameTimeGrid)) / kFrameTimeGrid;
  carry = wanted - snapped;
  return static_cast<float>(snapped);
}

Vec3 Pose::Position() const { return {x / 1000.0f, y / 1000.0f, z / 1000.0f}; }

// Rounding each component leaves the length slightly off 1, so it is restored here. A pose with
// all four at zero, as Quantize makes of non-finite input, has no direction and becomes the
// identity.
Quat Pose::Rotation() const {
  Quat q{qx / 32767.0f, qy / 32767.0f, qz / 32767.0f, qw / 32767.0f};
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (!(n > 1e-6f)) return Quat::Identity();
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// The first match wins, and a file may hold a key twice. The view points into the stored string,
// so it lasts only until that entry or the list changes. A missing key gives nullopt, which
// differs from an empty value.
std::optional<std::string_view> Replay::Meta(std::string_view key) const {
  for (const auto& [k, v] : meta)
    if (k == key) return std::string_view(v);
  return std::nullopt;
}

void Replay::SetMeta(std::string_view key, std::string value) {
  for (auto& [k, v] : meta)
    if (k == key) {
      v = std::move(value);
      return;
    }
  // New keys go to the end, and EncodePayload writes no more than the first kMaxEntries.
  meta.emplace_back(std::string(key), std::move(value));
}

// Returns an empty string when compression fails. That cannot be mistaken for a result, which
// holds at least the header.
std::string EncodeRawPayload(std::string_view payload, std::uint16_t simulationVersion) {
  uLongf packedSize = compressBound(static_cast<uLong>(payload.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(payload.data()),
                static_cast<uLong>(payload.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  // compress2 has replaced the worst-case size in packedSize with the real one.
  packed.resize(packedSize);
  std::string out;
  out.reserve(kHeaderBytes + packed.size());
  out.append(kMagic, 4);
  Writer w(out);
  w.Byte(kFormatVersion & 0xFF);
  w.Byte(kFormatVersion >> 8);
  w.Byte(simulationVersion & 0xFF);
  w.Byte(simulationVersion >> 8);
  w.Fixed32(static_cast<std::uint32_t>(payload.size()));
  w.Fixed32(static_cast<std::uint32_t>(packed.size()));
  // The checksum covers the packed bytes, so Decode can detect damage before it inflates anything.
  w.Fixed32(static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size()))));
  out += packed;
  return out;
}

std::string Encode(const Replay& r) { return EncodeRawPayload(EncodePayload(r), r.simulationVersion); }

// Checks run from cheap to costly: size, magic, format, length, checksum, and only then memory for
// the payload. `out` is reset at the start, so its earlier content is lost even when decoding
// fails.
bool Decode(std::string_view bytes, Replay& out, std::string& error) {
  out = Replay{};
  if (bytes.size() > kMaxFileBytes) {
    error = "the file is " + std::to_string(bytes.size()) + " bytes, more than a replay may be (" +
            std::to_string(kMaxFileBytes) + ")";
    return false;
  }
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    error = "not a replay file";
    return false;
  }
  const std::uint16_t format = Le16(bytes, 4);
  if (format != kFormatVersion) {
    error = "replay format " + std::to_string(format) + " is not one this build reads (" +
            std::to_string(kFormatVersion) + ")";
    return false;
  }
  out.simulationVersion = Le16(bytes, 6);
  const std::uint32_t rawSize = Le32(bytes, 8);
  const std::uint32_t packedSize = Le32(bytes, 12);
  const std::uint32_t crc = Le32(bytes, 16);
  // The subtraction cannot wrap, because anything shorter than a header was refused above.
  if (packedSize != bytes.size() - kHeaderBytes) {
    error = "the file is cut short or has bytes past its end";
    return false;
  }
  const std::string_view packed = bytes.substr(kHeaderBytes);
  if (crc32(0L, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size())) != crc) {
    error = "the checksum does not match: the file is damaged";
    return false;
  }
  // The size comes from the header, which the checksum does not cover, so it is capped before it
  // decides an allocation.
  if (rawSize > kMaxPayloadBytes) {
    error = "the run inflates to " + std::to_string(rawSize) + " bytes, more than a replay may";
    return false;
  }
  std::string payload(rawSize, '\0');
  // Goes in as the room available and comes back as the bytes produced; both a shortfall and an
  // overrun against the header's size are refused.
  uLongf got = rawSize;
  const int rc = uncompress(reinterpret_cast<Bytef*>(payload.data()), &got,
                            reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
  if (rc != Z_OK || got != rawSize) {
    error = "the compressed run is damaged";
    return false;
  }
  if (!DecodePayload(payload, out, error)) {
    out.simulationVersion = 0;
    return false;
  }
  return true;
}

bool ReadFile(const std::string& path, Replay& out, std::string& error) {
  // A FIFO or a device is read like a file, with the same cap.
  ReadOptions options;
  // The cap is handed to the read itself, so an endless source ends as TooLarge instead of filling
  // memory.
  options.cap = kMaxFileBytes;
  const FileRead file = ReadWholeFile(path, options);
  if (file.status == ReadStatus::Folder) {
    error = path + ": is a folder, not a replay";
    return false;
  }
  if (file.status == ReadStatus::TooLarge) {
    error = path + ": larger than a replay may be (" + std::to_string(kMaxFileBytes) + " bytes)";
    return false;
  }
  if (!file) {
    // Passed on as it is, while Decode's messages know nothing of the file and get the path put in
    // front.
    error = file.error;
    return false;
  }
  const std::string& bytes = file.bytes;
  if (!Decode(bytes, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const Replay& r, std::string& error) {
  // Encoded before the disk is touched, so a failed compression leaves an existing file as it was.
  const std::string bytes = Encode(r);
  if (bytes.empty()) {
    error = path + ": the run could not be compressed";
    return false;
  }
  struct stat st {};
  // lstat looks at a link itself and not its target, so a symbolic link is refused like a folder
  // or a device. When the path does not exist the call fails and writing goes ahead.
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = path + ": is not a regular file; the replay was not written";
    return false;
  }
  // Written whole to a temporary beside it, then renamed over it (never through a link).
  return WriteFileReplacing(
      path,
      [&](std::FILE* out, std::string* why) {
        // A short write, as on a full disk, counts as failure and is reported through `why`.
        if (std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size()) return true;
        *why = path + ": cannot be written";
        return false;
      },
      &error);
}

}  // namespace hw::replay
