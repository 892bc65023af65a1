#pragma once
// Recording a run and playing one back, frame for frame.
//
// Lifetime rules:
// - A Recorder records from Begin (call it where the run's scene is about to be
//   built: SceneManager's building notice) to End or its destruction. While it
//   records it is the input state's one listener and holds an input hook of the
//   world it began in; the world must outlive the recording or End must come
//   first.
// - A Playback feeds a replay's events into the input from Begin, in the input
//   stage of each frame, and tells the frame time each frame is to be given.
//   The replay it plays must outlive it.
// The input state a run starts with is recorded as its first events (keys held
// across the start, controllers, the pointer), taken by a playback at Begin.
// Frames are counted from the first frame that begins after Begin (the clock's
// frame count at Begin is the run's frame 0 less one); the recorded clock is
// restored at the same point of a playback, so both count alike.
#include <cstddef>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/replay/replay.h"

namespace hw::replay {

class Recorder {
 public:
  Recorder() = default;
  ~Recorder() { End(); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Starts a recording of `scene` (keeps the clock and the random streams as they
  // are now). Room for `reserveFrames` frames and as many physics steps per craft
  // is made here, so recording allocates nothing per frame until a run outgrows it.
  void Begin(std::string scene, World& world, InputState& input, std::size_t reserveFrames, std::size_t crafts);
  // Stops listening; what was recorded stays in replay().
  void End();
  bool Recording() const { return hook_ >= 0; }
  // The pose of craft `track` at this physics step (ignored past the tracks asked for).
  void AddPose(std::size_t track, const Vec3& position, const Quat& rotation);
  // While paused nothing is added (frames, events, poses); the recording goes on
  // from where it was when resumed (a watched replay runs in between and brings
  // the clock back to where it stood).
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }

  Replay& replay() { return replay_; }
  const Replay& replay() const { return replay_; }

 private:
  Replay replay_;
  World* world_ = nullptr;
  InputState* input_ = nullptr;
  int hook_ = -1;
  int startFrame_ = 0;
  bool paused_ = false;
};

class Playback {
 public:
  Playback() = default;
  ~Playback() { End(); }
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // Feeds `replay`'s events from the next frame on; call where its scene is
  // about to be built, once the recorded clock is back (RestoreStart).
  void Begin(const Replay& replay, World& world, InputState& input);
  void End();
  // The run's frames and the time each is to be given.
  std::size_t Frames() const { return replay_ ? replay_->frameTimes.size() : 0; }
  bool Playing() const { return hook_ >= 0; }
  float FrameTime(std::size_t frame) const { return replay_->frameTimes[frame]; }

 private:
  void Feed();

  const Replay* replay_ = nullptr;
  World* world_ = nullptr;
  InputState* input_ = nullptr;
  int hook_ = -1;
  int startFrame_ = 0;
  std::size_t next_ = 0;
};

// Puts the clock and the random streams back as they were when the run began.
void RestoreStart(const Replay& replay);

}  // namespace hw::replay
