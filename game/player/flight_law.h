#pragma once
// The craft's flight law as plain functions of its inputs, so the physics step
// stays a thin wrapper and the numbers can be checked by hand.
#include "engine/core/math.h"

namespace hw::flight {

// Degrees to radians and back, with the constants the tuning was made with.
inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

// The world Z angle of a rotation in degrees, -180..180 (Euler z read in 0..360,
// minus 360 above 180).
float SignedZAngle(Quat rotation);

// Vertical speed the craft steers to: while thrusting 0.6 x maxVerticalSpeed
// scaled by the cosine of the tilt (the steeper the nose, the less lift); else a
// dive at 0.6 x maxVerticalSpeed.
float TargetVerticalSpeed(bool thrusting, float zAngleDegrees, float maxVerticalSpeed);

// One step of the smoothed vertical speed towards target. It never rests near 0:
// below 0.1 in size it snaps to +0.1 when thrusting, -0.1 otherwise.
float StepVerticalSpeed(float current, float target, float verticalAcceleration, float dt, bool thrusting);

// The body's new velocity: blends towards (moveSpeed, vertical, v.z) by 4 x dt.
Vec3 BlendVelocity(Vec3 velocity, float moveSpeed, float verticalSpeed, float dt);

// The craft's rotation after a step: a normalized interpolation from current
// towards the tilt about Z (+tiltAngle held, -tiltAngle released), slowed by the
// vertical speed, then a roll of up to 2 degrees about the craft's own X.
Quat TiltAndRoll(Quat current, bool held, float tiltAngle, float rotationSpeed, float verticalSpeed,
                 float maxVerticalSpeed, float dt);

}  // namespace hw::flight
