/*
 * Works out one physics step of flight: the vertical speed to aim for, the smoothed speed, the
 * body's velocity and the new rotation. Nothing is kept between calls, so the planning model can
 * run the same law on imagined states.
 */
#include "game/player/flight_law.h"

#include <cmath>

namespace hw::flight {

float SignedZAngle(Quat rotation) {
  float a = rotation.EulerAngles().z;
  if (a > 180.0f) a -= 360.0f;
  return a;
}

float TargetVerticalSpeed(bool thrusting, float zAngleDegrees, float maxVerticalSpeed) {
  // At a maximum of 10 and a tilt of 30 degrees this gives about 5.2.
  if (thrusting) return maxVerticalSpeed * 0.6f * std::cos(zAngleDegrees * kDeg2Rad);
  return maxVerticalSpeed * -0.6f;
}

float StepVerticalSpeed(float current, float target, float verticalAcceleration, float dt, bool thrusting) {
  // The clamp keeps a long step from overshooting the target.
  float v = current + (target - current) * Clamp(verticalAcceleration * dt, 0.0f, 1.0f);
  if (std::fabs(v) < 0.1f) v = thrusting ? 0.1f : -0.1f;
  return v;
}

Vec3 BlendVelocity(Vec3 velocity, float moveSpeed, float verticalSpeed, float dt) {
  Vec3 target{moveSpeed, verticalSpeed, velocity.z};
  return velocity + (target - velocity) * Clamp(4.0f * dt, 0.0f, 1.0f);
}

Quat TiltAndRoll(Quat current, bool held, float tiltAngle, float rotationSpeed, float verticalSpeed,
                 float maxVerticalSpeed, float dt) {
  Quat target = Quat::Euler(0.0f, 0.0f, held ? tiltAngle : -tiltAngle);
  // At full vertical speed the turn rate falls to 70%. maxVerticalSpeed must not be zero, here or
  // in the division below.
  float t = rotationSpeed * (1.0f + -0.3f * std::fabs(verticalSpeed) / maxVerticalSpeed) * dt;
  Quat r = Quat::Lerp(current, target, t);  // clamps t, takes the shorter way, normalizes
  float p = Clamp(verticalSpeed / maxVerticalSpeed, -1.0f, 1.0f);
  Quat q = Quat::Euler(2.0f * p, 0.0f, 0.0f);
  return r * q;
}

}  // namespace hw::flight
