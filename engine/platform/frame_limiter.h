#pragma once
// Caps the frame rate: each frame is given a slot of 1/target seconds and the
// limiter says how long to wait for the next slot. It runs with vsync on too: a
// swap that already waits for a display at the target's rate leaves it nothing to
// wait for, and on a faster display (120 Hz, 144 Hz) it holds the target. The
// clock is passed in, so the arithmetic is testable without sleeping.
//
// The schedule survives SetTarget with the target it already has (a loop may pass
// the scene's target every frame); only a new target starts a new schedule.
namespace hw {

class FrameLimiter {
 public:
  // targetFps <= 0 means no cap.
  explicit FrameLimiter(int targetFps = -1) { SetTarget(targetFps); }
  void SetTarget(int targetFps);
  int Target() const { return target_; }
  // Seconds to wait before starting the frame at time `now` (seconds, any epoch).
  // Call MarkFrameStart afterwards with the time the frame really started.
  double DelayBefore(double now) const;
  void MarkFrameStart(double now);
  // For a host that calls the loop at its own rate (a browser's frame callback, at
  // the display's rate): true when a frame should run at `now`, which then counts
  // as its start. A callback up to a quarter slot early runs, so a display at the
  // target's rate runs every callback and one at twice the rate every other one.
  bool TakeSlot(double now);
  // Sleeps as needed with the platform's clock, then marks the frame start.
  void Wait();

 private:
  int target_ = -1;
  double period_ = 0.0;
  double next_ = -1.0;  // start time of the next slot; < 0 before the first frame
};

// The frame rate the loop aims for (-1: no cap of its own).
//  sceneTarget: what the running scene asked for (the craft asks for 60; -1 none).
//  setting: the player's choice, which wins when made: kFrameRateUnset, a rate
//    (30..1000), or kFrameRateDisplay for the display's own rate.
//  displayHz: the display's refresh rate, 0 when unknown.
inline constexpr int kFrameRateUnset = -1;
inline constexpr int kFrameRateDisplay = 0;
int ChooseFrameRate(int sceneTarget, int setting, int displayHz);

}  // namespace hw
