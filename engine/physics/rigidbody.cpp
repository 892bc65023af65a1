/*
 * Collects what game code asks of a body and derives its drawing pose and inertia. Force and move
 * calls only store their request in private members that PhysicsWorld, a friend, can reach; the
 * transform stays untouched until later. The pose setters write the transform at once and reset
 * the stored step poses, which renderPosition and renderRotation blend between. Enabling and
 * disabling add the body to and remove it from the current world's physics.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

namespace hw {

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  // Repeated calls add up, so a single NaN or infinity would spoil the whole sum; such a force is
  // dropped.
  if (!f.IsFinite()) return;
  switch (mode) {
    case ForceMode::Force: force_ += f; break;
    case ForceMode::Acceleration: accel_ += f; break;
    case ForceMode::Impulse: impulse_ += f; break;
    case ForceMode::VelocityChange: deltaV_ += f; break;
  }
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  if (!t.IsFinite()) return;
  switch (mode) {
    case ForceMode::Force: torque_ += t; break;
    case ForceMode::Acceleration: angAccel_ += t; break;
    case ForceMode::Impulse: angImpulse_ += t; break;
    case ForceMode::VelocityChange: angDeltaV_ += t; break;
  }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  Vec3 origin = explosionPosition - Vec3{0, upwardsModifier, 0};
  // Distance is measured from the lowered origin. With the body at (0,1,0), an explosion at zero,
  // modifier 2 and radius 6, the distance is 3 and the falloff 0.5, so a force of 100 pushes up
  // with 50. A radius of zero or less means full strength at any distance.
  Vec3 d = position() - origin;
  float dist = d.Magnitude();
  if (explosionRadius > 0.0f && dist > explosionRadius) return;
  // Full strength at the centre, fading linearly to nothing at the radius.
  float falloff = explosionRadius > 0.0f ? 1.0f - dist / explosionRadius : 1.0f;
  // At the centre there is no direction to divide out, so the push goes straight up.
  Vec3 dir = dist > 1e-6f ? d / dist : Vec3::Up();
  AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(Vec3 p) {
  if (!p.IsFinite()) return;
  movePosition_ = p;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quat q) {
  if (!q.IsFinite()) return;
  moveRotation_ = q;
  hasMoveRotation_ = true;
}

Vec3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::set_position(Vec3 p) {
  transform()->set_position(p);
  // Read back from the transform because renderPosition compares against it exactly. Equal
  // previous and step poses leave nothing to blend, and a pending MovePosition is cancelled.
  prevPosition_ = stepPosition_ = transform()->position();
  hasMovePosition_ = false;
}

Quat Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::set_rotation(Quat q) {
  transform()->set_rotation(q);
  prevRotation_ = stepRotation_ = transform()->rotation();
  hasMoveRotation_ = false;
}

Vec3 Rigidbody::renderPosition() const {
  Vec3 now = transform()->position();
  if (interpolation == RigidbodyInterpolation::None || !hasStepPose_) return now;
  // Moved by hand since the step: show where it is.
  if (now != stepPosition_) return now;
  // At fraction 0.5 and a 0.02 s step, a velocity of 10 extrapolates by 0.1.
  float f = Clamp01(Time::fixedStepFraction());
  if (interpolation == RigidbodyInterpolation::Interpolate) return Vec3::LerpUnclamped(prevPosition_, stepPosition_, f);
  return stepPosition_ + velocity * (f * Time::fixedDeltaTime());
}

Quat Rigidbody::renderRotation() const {
  Quat now = transform()->rotation();
  if (interpolation == RigidbodyInterpolation::None || !hasStepPose_) return now;
  if (!(now == stepRotation_)) return now;
  float f = Clamp01(Time::fixedStepFraction());
  if (interpolation == RigidbodyInterpolation::Interpolate) return Quat::Slerp(prevRotation_, stepRotation_, f);
  float w = angularVelocity.Magnitude();
  // Without spin there is no axis, and the division below would fail.
  if (w <= 0.0f) return stepRotation_;
  return (Quat::AngleAxis(w * f * Time::fixedDeltaTime() * kRad2Deg, angularVelocity / w) * stepRotation_).Normalized();
}

Vec3 Rigidbody::inertiaTensor() const {
  // Keeps the inertia above zero for a zero, negative or non-finite mass.
  float m = IsFinite(mass) && mass > 1e-7f ? mass : 1e-7f;
  Vec3 s = transform()->lossyScale();
  // A mirrored object has negative scale but the same size.
  s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  if (auto* box = GetComponent<BoxCollider>()) {
    Vec3 d = Vec3::Scale(box->size, s);
    return Vec3{d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y} * (m / 12.0f);
  }
  if (auto* sph = GetComponent<SphereCollider>()) {
    // A sphere stays round under uneven scale, so the largest axis sets its radius.
    float r = std::fabs(sph->radius) * std::max(s.x, std::max(s.y, s.z));
    float i = 0.4f * m * r * r;
    return {i, i, i};
  }
  if (auto* cap = GetComponent<CapsuleCollider>()) {
    // Close enough for spin: a cylinder of the capsule's full length.
    Shape sh = cap->ComputeShape();
    // The segment p0 to p1 excludes the round ends, so two radii are added.
    float r = sh.radius, h = (sh.p1 - sh.p0).Magnitude() + 2.0f * r;
    float along = 0.5f * m * r * r, across = m * (3.0f * r * r + h * h) / 12.0f;
    Vec3 t{across, across, across};
    // Code can assign direction without the registered range check, hence the clamp before
    // indexing.
    t[std::clamp(cap->direction, 0, 2)] = along;
    return t;
  }
  float i = 0.4f * m * 0.25f;  // a sphere of radius 0.5
  return {i, i, i};
}

void Rigidbody::OnEnable() {
  if (World* w = World::Current()) PhysicsWorld::Of(*w).AddBody(this);
}

// Looks the extension up instead of calling Of, so that switching a body off does not create a
// physics world.
void Rigidbody::OnDisable() {
  if (World* w = World::Current())
    if (PhysicsWorld* pw = w->FindExtension<PhysicsWorld>()) pw->RemoveBody(this);
}

// Harmless after an earlier OnDisable, because RemoveBody ignores a body that is not registered.
void Rigidbody::OnDestroy() { OnDisable(); }

}  // namespace hw
