/*
 * Tallies frame costs against their budgets until a window fills, then clears the tallies and
 * moves the scale by at most one step.
 */
#include "engine/render/render_scale.h"

namespace hw {

bool RenderScaleGovernor::AddFrame(double cost, double budget) {
  if (budget <= 0.0 || cost < 0.0) return false;
  // A window spans at least a second of frames (at the budget's rate or slower).
  windowTime_ += cost > budget ? cost : budget;
  ++windowFrames_;
  if (cost > 1.10 * budget) ++longFrames_;
  if (cost < 0.75 * budget) ++roomyFrames_;
  if (cost < 0.60 * budget) ++veryRoomyFrames_;
  // Cheap frames were added as a full budget, so at 0.02 s a window takes about 50 frames even if
  // each costs 0.005 s.
  if (windowTime_ < 1.0) return false;
  const double frames = windowFrames_;
  const bool slow = longFrames_ > frames * 0.5;
  const bool roomy = roomyFrames_ >= frames * 0.9, veryRoomy = veryRoomyFrames_ >= frames * 0.9;
  windowTime_ = 0;
  windowFrames_ = longFrames_ = roomyFrames_ = veryRoomyFrames_ = 0;
  if (settling_) {
    settling_ = false;
    return false;
  }
  if (slow) {
    roomyWindows_ = 0;
    if (step_ + 1 >= kSteps) return false;
    // Charged to the step being left, before the move, because the climb back checks failures_[up]
    // for that same step.
    ++failures_[step_];
    ++step_;
    ++changes_;
    settling_ = true;
    return true;
  }
  if (step_ == 0) return false;
  const int up = step_ - 1;
  if (failures_[up] >= 2) return false;  // too slow there twice: stay
  const bool failedBefore = failures_[up] > 0;
  const int needed = failedBefore ? 10 : 3;
  if (failedBefore ? veryRoomy : roomy) {
    if (++roomyWindows_ < needed) return false;
    roomyWindows_ = 0;
    step_ = up;
    ++changes_;
    settling_ = true;
    return true;
  }
  // After an earlier failure, a window that is roomy but not veryRoomy also ends the streak here.
  roomyWindows_ = 0;
  return false;
}

}  // namespace hw
