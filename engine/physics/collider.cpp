/*
 * Turns each collider's local settings into a world-space shape and keeps its registration with
 * the physics world in step with its lifecycle. PoseOf does the shared hierarchy walk and the
 * ComputeShape overrides add the dimensions. Shapes are computed afresh on each call, so bounds
 * and ClosestPoint follow the current transform.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace hw {
namespace {

struct Pose {
  Vec3 origin;   // world position of the shape's centre
  Quat rotation;
  Vec3 scale;    // absolute lossy scale
};

Pose PoseOf(const Collider& c) {
  // One walk up the hierarchy: each level maps a point by t + r * (s * x), which is
  // what its TRS matrix does, without building and multiplying matrices.
  Pose p;
  // x starts as the local centre and is mapped outwards one level at a time. With centre (1,0,0),
  // an object at (5,0,0) scaled by 2 gives (7,0,0); a parent at the origin scaled by 2 gives
  // (14,0,0) and a total scale of 4.
  Vec3 x = c.center;
  Quat r = Quat::Identity();
  Vec3 s{1, 1, 1};
  for (const Transform* t = c.transform(); t; t = t->parent()) {
    Vec3 ls = t->localScale();
    Quat lr = t->localRotation();
    x = t->localPosition() + lr * Vec3::Scale(ls, x);
    r = lr * r;
    s = Vec3::Scale(ls, s);
  }
  p.origin = x;
  p.rotation = r.Normalized();
  // Mirrored objects have negative scale; the absolute value keeps half sizes and radii from going
  // negative.
  p.scale = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  return p;
}

}  // namespace

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

Bounds Collider::bounds() const { return ShapeBounds(ComputeShape()); }

Vec3 Collider::ClosestPoint(Vec3 point) const { return ShapeClosestPoint(ComputeShape(), point); }

void Collider::ShapeChanged() {
  // An unregistered collider has no entry to refresh.
  if (physicsSlot_ < 0) return;
  if (World* w = World::Current())
    if (PhysicsWorld* pw = w->FindExtension<PhysicsWorld>()) pw->ShapeChanged(this);
}

void Collider::OnEnable() {
  if (World* w = World::Current()) PhysicsWorld::Of(*w).AddCollider(this);
}

void Collider::OnDisable() {
  // Destruction also passes through here; its pairs are dropped without events.
  bool destroying = IsDestroyRequested() || (gameObject() && gameObject()->IsDestroyRequested());
  if (World* w = World::Current())
    if (PhysicsWorld* pw = w->FindExtension<PhysicsWorld>()) pw->RemoveCollider(this, !destroying);
}

void Collider::OnDestroy() {
  if (World* w = World::Current())
    if (PhysicsWorld* pw = w->FindExtension<PhysicsWorld>()) pw->RemoveCollider(this, false);
}

Shape BoxCollider::ComputeShape() const {
  Pose p = PoseOf(*this);
  Shape s;
  s.type = ShapeType::Box;
  s.center = p.origin;
  s.axis[0] = p.rotation * Vec3{1, 0, 0};
  s.axis[1] = p.rotation * Vec3{0, 1, 0};
  s.axis[2] = p.rotation * Vec3{0, 0, 1};
  s.half = {std::fabs(size.x) * p.scale.x * 0.5f, std::fabs(size.y) * p.scale.y * 0.5f,
            std::fabs(size.z) * p.scale.z * 0.5f};
  return s;
}

Shape SphereCollider::ComputeShape() const {
  Pose p = PoseOf(*this);
  Shape s;
  s.type = ShapeType::Sphere;
  s.center = p.origin;
  // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 with scale
  // (1,3,2) becomes 1.5.
  s.radius = std::fabs(radius) * std::max(p.scale.x, std::max(p.scale.y, p.scale.z));
  return s;
}

Shape CapsuleCollider::ComputeShape() const {
  Pose p = PoseOf(*this);
  int axis = std::clamp(direction, 0, 2);
  Vec3 localAxis{};
  localAxis[axis] = 1.0f;
  float axisScale = p.scale[axis];
  // The modulo picks the two other axes: for axis 1 they are 2 and 0.
  float radiusScale = std::max(p.scale[(axis + 1) % 3], p.scale[(axis + 2) % 3]);
  Shape s;
  s.type = ShapeType::Capsule;
  s.center = p.origin;
  s.radius = std::fabs(radius) * radiusScale;
  // Keeps halfSeg from going negative. Radius 0.5 and height 2 give a half segment of 0.5;
  // squashed to a quarter along its axis, the height is raised from 0.5 to 1 and the capsule
  // becomes a sphere.
  float h = std::max(std::fabs(height) * axisScale, 2.0f * s.radius);
  Vec3 dir = p.rotation * localAxis;
  float halfSeg = h * 0.5f - s.radius;
  s.p0 = p.origin - dir * halfSeg;
  s.p1 = p.origin + dir * halfSeg;
  return s;
}

}  // namespace hw
