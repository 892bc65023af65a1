#pragma once
// A body moved by the physics step. Dynamic bodies integrate forces, gravity and
// drag; kinematic ones move only where MovePosition/MoveRotation or the transform
// put them. The body's pose is its object's transform.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hw {

class PhysicsWorld;

// Bit values of Rigidbody::constraints.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezePosition = 14;
constexpr int FreezeRotation = 112;
constexpr int FreezeAll = 126;
}  // namespace RigidbodyConstraints

enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };
// Every mode other than Discrete sweeps a fast dynamic body through its step.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

class Rigidbody final : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;          // linear: v *= 1 / (1 + drag * dt) each step
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = RigidbodyConstraints::None;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  Vec3 velocity{};
  Vec3 angularVelocity{};     // radians per second, world axes
  float maxAngularVelocity = 7.0f;

  // Applied at the next physics step (kinematic bodies ignore them).
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Pushes away from position, weaker towards radius; upwardsModifier lifts the
  // point the push seems to come from (negative y offset).
  void AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
  // The body reaches these at the next step (with interpolation, smoothly).
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  // Pose (the transform's). Setting it teleports: no interpolation across the jump.
  Vec3 position() const;
  void set_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(Quat q);

  // The pose to draw now: between the last two step poses at Time::fixedStepFraction()
  // with Interpolate, ahead along the velocity with Extrapolate, else the transform's.
  Vec3 renderPosition() const;
  Quat renderRotation() const;

  // Diagonal inertia (body axes) from the first collider on the object, scaled by mass.
  Vec3 inertiaTensor() const;
  bool IsFrozen(int bit) const { return (constraints & bit) != 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  bool registered_ = false;
  Vec3 force_{};           // accumulated Force (N)
  Vec3 accel_{};           // accumulated Acceleration
  Vec3 impulse_{};         // accumulated Impulse
  Vec3 deltaV_{};          // accumulated VelocityChange
  Vec3 torque_{};
  Vec3 angAccel_{};
  Vec3 angImpulse_{};
  Vec3 angDeltaV_{};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vec3 movePosition_{};
  Quat moveRotation_{};
  // The last two poses the step wrote, for drawing in between.
  Vec3 prevPosition_{}, stepPosition_{};
  Quat prevRotation_{}, stepRotation_{};
  bool hasStepPose_ = false;
};

}  // namespace hw
