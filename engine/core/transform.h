#pragma once
// Position, rotation and scale of a game object, relative to its parent.
// Every game object has exactly one, created with it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hw {

class Transform final : public Component {
 public:
  Transform() = default;

  // Local space (relative to the parent).
  Vec3 localPosition() const { return localPosition_; }
  void set_localPosition(Vec3 p) {
    localPosition_ = p;
    Moved();
  }
  Quat localRotation() const { return localRotation_; }
  void set_localRotation(Quat q) {
    localRotation_ = q;
    Moved();
  }
  Vec3 localScale() const { return localScale_; }
  void set_localScale(Vec3 s) {
    localScale_ = s;
    Moved();
  }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void set_localEulerAngles(Vec3 e) { set_localRotation(Quat::Euler(e)); }

  // World space.
  Vec3 position() const;
  void set_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void set_eulerAngles(Vec3 e) { set_rotation(Quat::Euler(e)); }
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }

  void Translate(Vec3 delta) { set_position(position() + delta); }
  void Rotate(Vec3 eulerDegrees) { set_localRotation(localRotation_ * Quat::Euler(eulerDegrees)); }
  void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeps the world pose unless worldPositionStays is false.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  Transform* Find(std::string_view nameOrPath) const;  // direct child by name, or "a/b/c"
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;

  // Move watching, for systems that cache world poses (static colliders): a
  // watched transform, or any ancestor of one, calls the process-wide move hook
  // when its pose changes (set, rotated, re-parented), with itself as the root
  // of the subtree whose world poses changed. Unwatched transforms pay one test.
  // Watch counts are per subtree and follow re-parenting.
  using MoveHook = void (*)(Transform* movedRoot);
  static void SetMoveHook(MoveHook hook);
  void AddWatch(int delta);
  bool Watched() const { return watch_ > 0; }

 private:
  friend class GameObject;
  friend class World;
  void DetachFromParent();
  void Moved() {
    if (watch_ > 0) NotifyMoved();
  }
  void NotifyMoved();
  void AdjustAncestorWatch(int delta);

  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  int watch_ = 0;  // watchers in this subtree
};

}  // namespace hw
