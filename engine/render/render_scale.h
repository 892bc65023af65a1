#pragma once
// The adaptive render scale: the 3D scene is drawn at a fraction of the screen's
// resolution (then scaled up by the composite pass; the UI stays sharp) when frames
// run long, and back at full resolution when there is room. It never touches the
// player's quality level, only the resolution under it.
//
// Fed each frame's cost (seconds the frame kept the loop busy, waits excluded) and
// the frame time it should fit in; no clock of its own, so it is testable with
// made-up frames. The rules, over windows of at least a second of frames:
//  - a window where most frames cost over 110 % of the budget lowers the scale a
//    step (a single hitch, a scene load, lowers nothing);
//  - three windows in a row where nine frames in ten cost under 75 % raise it a
//    step, unless that step was lowered from before: then it takes ten windows
//    under 60 %, and a step lowered from twice is never tried again (so the scale
//    settles instead of oscillating);
//  - the window after a change is not judged (the new size settles in).
namespace hw {

class RenderScaleGovernor {
 public:
  static constexpr float kMinScale = 0.5f;
  static constexpr float kStep = 0.125f;
  static constexpr int kSteps = 5;  // 1, 0.875, 0.75, 0.625, 0.5

  // Adds one frame; true when the scale changed with it.
  bool AddFrame(double costSeconds, double budgetSeconds);
  float Scale() const { return 1.0f - kStep * static_cast<float>(step_); }
  // Changes so far (for tests and the log).
  int Changes() const { return changes_; }
  void Reset() { *this = RenderScaleGovernor{}; }

 private:
  int step_ = 0;  // 0: full resolution
  double windowTime_ = 0;
  int windowFrames_ = 0, longFrames_ = 0, roomyFrames_ = 0, veryRoomyFrames_ = 0;
  int roomyWindows_ = 0;  // in a row, under the raise threshold of the next step up
  bool settling_ = false;
  int failures_[kSteps] = {};  // how often each step was lowered from
  int changes_ = 0;
};

}  // namespace hw
