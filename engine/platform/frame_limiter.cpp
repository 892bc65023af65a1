#include "engine/platform/frame_limiter.h"

#include "engine/platform/platform.h"

namespace hw {

void FrameLimiter::SetTarget(int targetFps) {
  if (targetFps <= 0) targetFps = -1;
  if (targetFps == target_ && (period_ > 0.0 || targetFps < 0)) return;
  target_ = targetFps;
  period_ = targetFps > 0 ? 1.0 / targetFps : 0.0;
  next_ = -1.0;
}

double FrameLimiter::DelayBefore(double now) const {
  if (period_ <= 0.0 || next_ < 0.0) return 0.0;
  return now < next_ ? next_ - now : 0.0;
}

void FrameLimiter::MarkFrameStart(double now) {
  if (period_ <= 0.0) return;
  // A frame that ran late starts a new schedule instead of racing to catch up.
  if (next_ < 0.0 || now > next_ + period_) next_ = now + period_;
  else next_ += period_;
}

bool FrameLimiter::TakeSlot(double now) {
  if (DelayBefore(now) > 0.25 * period_) return false;
  // An early callback takes the slot it was close to, so the schedule keeps its rhythm.
  MarkFrameStart(now > next_ || next_ < 0.0 ? now : next_);
  return true;
}

void FrameLimiter::Wait() {
  Platform& p = Platform::Get();
  auto seconds = [&p] { return p.Now(); };
  double delay = DelayBefore(seconds());
  if (delay > 0.002) p.Sleep(delay - 0.001);
  while (DelayBefore(seconds()) > 0.0) {
  }
  MarkFrameStart(seconds());
}

int ChooseFrameRate(int sceneTarget, int setting, int displayHz) {
  if (setting == kFrameRateDisplay) return displayHz > 0 ? displayHz : sceneTarget;
  if (setting >= 30 && setting <= 1000) return setting;
  return sceneTarget > 0 ? sceneTarget : -1;
}

}  // namespace hw
