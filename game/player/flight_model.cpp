#include "game/player/flight_model.h"

#include <algorithm>
#include <cmath>

#include "game/player/flight_law.h"

namespace hw::flight {

CraftState Step(const CraftState& s, bool held, const Tuning& t, float dt) {
  CraftState n = s;
  // The craft's FixedUpdate: movement from the current tilt, then the new tilt.
  float angle = SignedZAngle(s.rotation);
  float target = TargetVerticalSpeed(held, angle, t.maxVerticalSpeed);
  n.verticalSpeed = StepVerticalSpeed(s.verticalSpeed, target, t.verticalAcceleration, dt, held);
  Vec3 v = BlendVelocity(s.velocity, t.moveSpeed, n.verticalSpeed, dt);
  n.rotation = TiltAndRoll(s.rotation, held, t.tiltAngle, t.rotationSpeed, n.verticalSpeed, t.maxVerticalSpeed, dt);
  // The body's integration: drag, the frozen Z, then the move.
  v = v * (1.0f / (1.0f + std::max(t.drag, 0.0f) * dt));
  v.z = 0.0f;
  n.velocity = v;
  n.position = s.position + v * dt;
  return n;
}

float CruiseSpeed(const Tuning& t, float dt) {
  // v' = (v + (m - v) k) / (1 + drag dt) has its fixed point at m k / (k + drag dt).
  float k = Clamp(4.0f * dt, 0.0f, 1.0f);
  return t.moveSpeed * k / (k + std::max(t.drag, 0.0f) * dt);
}

Vec2 TiltedHalfExtents(float sx, float sy, float zAngleDegrees) {
  float a = zAngleDegrees * kDeg2Rad;
  float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  return {0.5f * (sx * c + sy * s), 0.5f * (sx * s + sy * c)};
}

}  // namespace hw::flight
