#pragma once
// Frame time as the game reads it. The World advances it once per frame; during
// fixed steps deltaTime reads the fixed step.
//
// Scaled time runs at unscaled time x timeScale x the world-time factor. The time
// scale is the run's freeze switch (0 waiting, paused, on a result screen; 1
// flying); the world-time factor is a second multiplier for game feel that never
// touches it: a hit-stop holds the world for a few real milliseconds, and a slower
// game speed is a factor below 1. While the world is held nothing scaled moves:
// no fixed steps, no scaled tweens or waits.

namespace hw {
namespace detail {
struct TimeState {
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float worldTimeFactor = 1.0f;
  float worldHoldRemaining = 0.0f;  // unscaled seconds the world is still held
  double fixedAccumulator = 0.0;
  int frameCount = 0;
  int targetFrameRate = -1;
  int frameRateSetting = -1;
  bool inFixedStep = false;
};
}  // namespace detail

class Time {
 public:
  static float time() { return static_cast<float>(s_.time); }
  static double timeAsDouble() { return s_.time; }
  static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
  static double unscaledTimeAsDouble() { return s_.unscaledTime; }
  static float deltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
  static float unscaledDeltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.unscaledDeltaTime; }
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  static void setFixedDeltaTime(float v) { s_.fixedDeltaTime = v > 0.0001f ? v : 0.0001f; }
  static float fixedTime() { return static_cast<float>(s_.fixedTime); }
  static float timeScale() { return s_.timeScale; }
  static void setTimeScale(float v) { s_.timeScale = v < 0.0f ? 0.0f : v; }
  // The multiplier on scaled time beside the time scale (1 = normal speed).
  static float worldTimeFactor() { return s_.worldTimeFactor; }
  static void setWorldTimeFactor(float f) { s_.worldTimeFactor = f > 0.0f ? f : 0.0f; }  // NaN counts as 0
  // Holds the world for this many seconds of real time from the next frame on (a
  // hit-stop); a longer hold already running is kept. The frame in which the hold
  // ends runs the part of its time that is left over.
  static void HoldWorldTime(float unscaledSeconds) {
    if (unscaledSeconds > s_.worldHoldRemaining) s_.worldHoldRemaining = unscaledSeconds;
  }
  static bool worldTimeHeld() { return s_.worldHoldRemaining > 0.0f; }
  static float worldHoldRemaining() { return s_.worldHoldRemaining; }
  // What scaled time runs at now, relative to unscaled time: timeScale x factor
  // (0 while held).
  static float effectiveTimeScale() { return worldTimeHeld() ? 0.0f : s_.timeScale * s_.worldTimeFactor; }
  // Frames begun so far: 1 during the first frame.
  static int frameCount() { return s_.frameCount; }
  // How far the game time is between the last fixed step and the next one (0..1),
  // for drawing bodies between their last two physics poses.
  static float fixedStepFraction() {
    return static_cast<float>(s_.fixedAccumulator / s_.fixedDeltaTime);
  }
  static bool inFixedTimeStep() { return s_.inFixedStep; }
  // Frames per second the loop aims for; -1 means as fast as the display allows.
  static int targetFrameRate() { return s_.targetFrameRate; }
  static void setTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
  // The player's frame-rate choice, which wins over targetFrameRate when made:
  // -1 none, 0 the display's own rate, else frames per second (see ChooseFrameRate).
  static int frameRateSetting() { return s_.frameRateSetting; }
  static void setFrameRateSetting(int v) { s_.frameRateSetting = v; }
  // Longest unscaled frame the loop will account for (a stall does not fast-forward the game).
  static constexpr float kMaxDelta = 1.0f / 3.0f;

  // Back to the state of a fresh process (tests, a new World).
  static void Reset();
  using State = detail::TimeState;
  // The whole clock, to start a recorded run again from where it started.
  static State Snapshot() { return s_; }
  static void Restore(const State& s) {
    s_ = s;
    s_.inFixedStep = false;
  }

 private:
  friend class World;
  static inline detail::TimeState s_{};
};

}  // namespace hw
