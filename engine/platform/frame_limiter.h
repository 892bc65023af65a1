#pragma once
// Caps the frame rate when vsync does not (or is off): each frame is given a slot
// of 1/target seconds and the limiter says how long to wait for the next slot.
// The clock is passed in, so the arithmetic is testable without sleeping.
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
  // Sleeps as needed with the platform's clock, then marks the frame start.
  void Wait();

 private:
  int target_ = -1;
  double period_ = 0.0;
  double next_ = -1.0;  // start time of the next slot; < 0 before the first frame
};

}  // namespace hw
