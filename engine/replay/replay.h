#pragma once
// A recorded run and its file.
//
// A run played again from its start needs what made it: the clock and the
// random streams as they stood when its scene was built, the stored values it
// read, and, frame by frame, the frame time it was given and every input event
// it took. Those make it repeat exactly, whatever the frame rate it was made at.
// The craft's pose at every physics step rides along (a ghost flies it back
// without simulating anything).
//
// The file: a 20-byte header ("HWRP", format version, simulation version,
// the payload's size before and after compression, a CRC-32 of the compressed
// payload), then the payload compressed with zlib. Everything in the payload is
// little-endian; counts and integers are LEB128 varints (signed ones zig-zag).
// Frame times come as runs of equal values; events column by column. A pose
// part is kept as whole steps (kPositionStep, kTurnStep) from what its last two
// predict, so a file gives the path back to half a step: 2 mm and 0.004 of a
// quaternion part (under half a degree) — the ghost's path, not the run itself,
// which plays again from its input. A 90-second level is a few kilobytes.
// Format 1 (every pose exact, frame times and positions as plain floats) is
// refused like any other format: its runs are not read again.
//
// Reading never trusts the file: the size caps below, the checksum, every count
// against what is left of the payload and against its own cap, every frame time
// finite and within the clock's longest frame, events in frame order and inside
// the run. Anything else is refused with one line saying what.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace hw::replay {

inline constexpr std::uint16_t kFormatVersion = 2;
inline constexpr std::size_t kMaxFileBytes = 1u << 20;      // refused above 1 MiB on disk
inline constexpr std::size_t kMaxPayloadBytes = 32u << 20;  // and above 32 MiB inflated
inline constexpr std::size_t kMaxFrames = 2'000'000;        // over nine hours at 60 fps
inline constexpr std::size_t kMaxEvents = 4'000'000;
inline constexpr std::size_t kMaxTracks = 4;
inline constexpr std::size_t kMaxSteps = 2'000'000;  // physics steps of one craft
inline constexpr std::size_t kMaxTextBytes = 256;
inline constexpr std::size_t kMaxEntries = 1024;  // metadata and stored values, each
// Pose parts are stored to within half a step: millimetres and 1/32767 parts.
inline constexpr std::int64_t kPositionStep = 5;
inline constexpr std::int64_t kTurnStep = 257;
// Frame times that are whole multiples of 1/kFrameTimeGrid s, and pointer
// positions of 1/kPointerGrid px, take a byte or two; others their four.
inline constexpr float kFrameTimeGrid = 4096.0f;
inline constexpr float kPointerGrid = 16.0f;

// A window's measured frame time put on the frame-time grid. `carry` keeps what
// was rounded away, so the game's clock follows the real one over many frames.
float SnapFrameTime(double seconds, double& carry);

// One physics step's pose of a craft, as stored (millimetres, quaternion parts
// in 1/32767): the path a ghost flies, exact to half a millimetre.
struct Pose {
  std::int32_t x = 0, y = 0, z = 0;
  std::int16_t qx = 0, qy = 0, qz = 0, qw = 32767;

  static Pose From(const Vec3& position, const Quat& rotation);
  Vec3 Position() const;
  Quat Rotation() const;
  bool operator==(const Pose&) const = default;
};

// A stored value the run read at its start.
struct StoredValue {
  enum class Type : std::uint8_t { Int, Float, String };
  std::string key;
  Type type = Type::Int;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string text;  // String values (at most kMaxTextBytes)
  bool operator==(const StoredValue&) const = default;
};

struct TimedEvent {
  std::uint32_t frame = 0;  // counted from the run's first frame
  InputEvent event;
};

struct Replay {
  std::uint16_t simulationVersion = 0;
  std::string scene;
  // What the game says about the run (level, skins, results...), as text pairs.
  std::vector<std::pair<std::string, std::string>> meta;
  std::vector<StoredValue> store;
  Random::RunState random;
  Time::State clock;
  std::int32_t screenWidth = 0, screenHeight = 0;
  std::vector<float> frameTimes;          // one per frame
  std::vector<TimedEvent> events;         // in frame order
  // The first startEvents events (frame 0) bring a fresh input state to the one
  // the run began with (keys already held, controllers, the pointer): a playback
  // takes them before the first frame, so they make no presses.
  std::uint32_t startEvents = 0;
  std::vector<std::vector<Pose>> tracks;  // one per craft, a pose per physics step

  // The value of a metadata key, or nullopt.
  std::optional<std::string_view> Meta(std::string_view key) const;
  void SetMeta(std::string_view key, std::string value);
};

// The file's bytes.
std::string Encode(const Replay& r);
// A file around payload bytes as given (the payload reader's tests and fuzzing
// reach it through this, past the checksum).
std::string EncodeRawPayload(std::string_view payload, std::uint16_t simulationVersion);
// False, with the reason in `error`, for anything but a whole, sound file.
bool Decode(std::string_view bytes, Replay& out, std::string& error);

// Reads a replay file (at most kMaxFileBytes, FIFOs and devices too), then decodes it.
bool ReadFile(const std::string& path, Replay& out, std::string& error);
// Writes it whole or not at all: to a new file beside the target, synced, then
// renamed over it. A target that exists and is not a regular file is refused.
bool WriteFile(const std::string& path, const Replay& r, std::string& error);

}  // namespace hw::replay
