// The replay reader: whole files (mostly stopped by the checksum) and, through a
// file made around them, payloads as the fuzzer shapes them. What it accepts is
// within every cap, and encodes back to itself.
#include <cmath>
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/replay/replay.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

void CheckAccepted(const hw::replay::Replay& r) {
  using namespace hw::replay;
  hw::fuzz::FuzzCheck(!r.scene.empty() && r.scene.size() <= kMaxTextBytes, "the scene is named");
  hw::fuzz::FuzzCheck(r.frameTimes.size() <= kMaxFrames, "frames within the cap");
  for (float dt : r.frameTimes)
    hw::fuzz::FuzzCheck(std::isfinite(dt) && dt >= 0.0f && dt <= hw::Time::kMaxDelta, "frame times are frames'");
  std::uint32_t previous = 0;
  for (const TimedEvent& e : r.events) {
    hw::fuzz::FuzzCheck(e.frame >= previous && e.frame < r.frameTimes.size(), "events in order, inside the run");
    previous = e.frame;
  }
  hw::fuzz::FuzzCheck(r.tracks.size() <= kMaxTracks, "tracks within the cap");
  Replay again;
  std::string error;
  hw::fuzz::FuzzCheck(Decode(Encode(r), again, error), "what was read is written back readable");
  hw::fuzz::FuzzCheck(again.frameTimes == r.frameTimes && again.tracks == r.tracks && again.store == r.store &&
                          again.meta == r.meta && again.events.size() == r.events.size(),
                      "and reads back the same");
  // The events go into an input state as a playback feeds them.
  hw::InputState state;
  for (const TimedEvent& e : r.events) state.Apply(e.event);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte picks: a file as it is, or the rest as a payload inside a sound file.
  const std::string bytes = (data[0] & 1) ? hw::replay::EncodeRawPayload(rest, 1) : std::string(rest);
  hw::replay::Replay r;
  std::string error;
  if (hw::replay::Decode(bytes, r, error)) CheckAccepted(r);
  else hw::fuzz::FuzzCheck(!error.empty(), "a refusal says why");
  return 0;
}
