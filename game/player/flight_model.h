#pragma once
// The craft's whole physics step as a pure function: the flight law sets the
// velocity and the rotation, then the body integrates with its linear drag the
// way the physics world does (v / (1 + drag dt), then p + v dt, Z frozen).
// The autopilot plans with it, and the level tools and fairness checks use it to
// know where a craft can go. A test keeps it in step with the real craft.
#include "engine/core/math.h"

namespace hw::flight {

struct Tuning {
  float moveSpeed = 3.0f;
  float rotationSpeed = 2.0f;
  float tiltAngle = 45.0f;
  float verticalAcceleration = 8.0f;
  float maxVerticalSpeed = 5.0f;
  float drag = 0.5f;  // the body's linear drag, set by the craft at set-up
};

struct CraftState {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  float verticalSpeed = 0.0f;  // the smoothed vertical speed the craft steers to
  Quat rotation = Quat::Identity();
};

inline constexpr float kPhysicsStep = 0.02f;

// One physics step of a flying craft with the input held or released.
CraftState Step(const CraftState& s, bool held, const Tuning& t, float dt = kPhysicsStep);

// The forward speed a craft settles at (below moveSpeed because of the drag).
float CruiseSpeed(const Tuning& t, float dt = kPhysicsStep);

// Half extents (x, y) of the box around a craft collider of size (sx, sy) tilted
// by zAngleDegrees about Z.
Vec2 TiltedHalfExtents(float sx, float sy, float zAngleDegrees);

}  // namespace hw::flight
