// Waypoints of shakes and punches. Both are offsets from the start value that the
// tween walks through at an even pace; the last waypoint is always zero, so the
// target ends where it started.
#include <algorithm>
#include <cmath>

#include "engine/tween/tween_manager.h"

namespace hw {
namespace {

int WaypointCount(float duration, int vibrato) {
  float n = static_cast<float>(std::max(vibrato, 0)) * std::max(duration, 0.0f);
  return std::max(2, static_cast<int>(n));
}

}  // namespace

void TweenManager::BuildShake(Slot& s, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                              bool fadeOut, ShakeRandomness mode) {
  const int n = WaypointCount(duration, vibrato);
  s.path.clear();
  s.path.reserve(static_cast<std::size_t>(n));
  const Vec3 mask{strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
                  strength.z != 0.0f ? 1.0f : 0.0f};
  auto randomInMask = [&]() {
    return Vec3{RandomRange(-1, 1) * mask.x, RandomRange(-1, 1) * mask.y, RandomRange(-1, 1) * mask.z};
  };
  Vec3 dir{};
  for (int tries = 0; tries < 16 && dir.SqrMagnitude() < 0.01f; ++tries) dir = randomInMask();
  dir = dir.Normalized();
  randomness = Clamp(randomness, 0.0f, 180.0f);
  // Harmonic swings alternate sides with only a little of the randomness.
  const float spread = mode == ShakeRandomness::Harmonic ? std::min(randomness * 0.25f, 30.0f) : randomness;
  for (int i = 0; i < n - 1; ++i) {
    if (i > 0) {
      float a = RandomRange(-spread, spread) * kDeg2Rad;
      Vec3 r = randomInMask();
      r -= dir * Vec3::Dot(r, dir);
      if (r.SqrMagnitude() < 1e-6f) {
        // One axis only: swing to the other side, or stay on this one for turns past 90 degrees.
        dir = std::fabs(a) <= kPi * 0.5f ? -dir : dir;
      } else {
        r = r.Normalized();
        dir = (-dir * std::cos(a) + r * std::sin(a)).Normalized();
      }
    }
    float decay = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
    Vec3 o = Vec3::Scale(dir, strength) * decay;
    if (snapping) o = Vec3{std::round(o.x), std::round(o.y), std::round(o.z)};
    s.path.push_back(o);
  }
  s.path.push_back(Vec3{});
}

void TweenManager::BuildPunch(Slot& s, float duration, Vec3 punch, int vibrato, float elasticity) {
  const int n = WaypointCount(duration, vibrato);
  elasticity = Clamp01(elasticity);
  s.path.clear();
  s.path.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n - 1; ++i) {
    float decay = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
    float side = (i % 2 == 0) ? 1.0f : -elasticity;
    s.path.push_back(punch * (decay * side));
  }
  s.path.push_back(Vec3{});
}

}  // namespace hw
