#pragma once
// Base of the box, sphere and capsule colliders. A collider takes part in the
// physics step while it is enabled on an active object. Its pose comes from its
// object's transform (position, rotation and lossy scale) plus its own centre.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/bounds.h"
#include "engine/physics/shape.h"

namespace hw {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};  // local offset of the shape

  // The body this collider moves with: on its own object or the nearest parent.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape at the transform's current pose.
  Bounds bounds() const;
  // The point of the shape nearest to point (point itself when inside).
  Vec3 ClosestPoint(Vec3 point) const;
  // The shape at the transform's current pose.
  virtual Shape ComputeShape() const = 0;
  // Tell physics that size, radius, centre or direction changed while enabled
  // (moving the transform needs nothing: physics watches it).
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  int physicsSlot_ = -1;  // index in the physics world's collider table, -1 when not registered
};

}  // namespace hw
