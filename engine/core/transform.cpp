/*
 * Computes world poses on demand by walking up the parent chain, and keeps parent links, child
 * lists and watch counts in step. Only local values are stored, so each world read costs more the
 * deeper the object sits, and world setters convert back through the parent. A change reports
 * itself through one process-wide hook when its subtree is watched. Re-parenting also tells the
 * current world, so that it can update scene and active state.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace hw {

namespace {
Transform::MoveHook g_moveHook = nullptr;
}  // namespace

void Transform::SetMoveHook(MoveHook hook) { g_moveHook = hook; }

void Transform::NotifyMoved() {
  if (g_moveHook) g_moveHook(this);
}

// Each count is the sum over its subtree, so ancestors are raised too. Every increase needs a
// matching decrease, or the hook keeps firing.
void Transform::AddWatch(int delta) {
  for (Transform* t = this; t; t = t->parent_) t->watch_ += delta;
}

void Transform::AdjustAncestorWatch(int delta) {
  for (Transform* t = parent_; t; t = t->parent_) t->watch_ += delta;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->localToWorldMatrix().MultiplyPoint(localPosition_);
}

void Transform::set_position(Vec3 p) {
  localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint(p) : p;
  Moved();
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  return (parent_->rotation() * localRotation_).Normalized();
}

void Transform::set_rotation(Quat q) {
  // Solves parent * local = q for local; normalizing keeps rounding errors from building up.
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized();
  Moved();
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  // Multiplies axis by axis and ignores rotation, so skew from a rotated child under uneven scale
  // is not represented.
  return Vec3::Scale(parent_->lossyScale(), localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  if (!parent_) return local;
  return parent_->localToWorldMatrix() * local;
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
  Vec3 d = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
  if (d.SqrMagnitude() < 1e-12f) return;
  set_rotation(Quat::LookRotation(d, up));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  // Must run before parent_ is cleared, since the walk starts there. The transform keeps its own
  // count for the next parent.
  if (watch_ > 0) AdjustAncestorWatch(-watch_);
  auto& v = parent_->children_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // no cycles
  GameObject* go = gameObject();
  bool wasActive = go->activeInHierarchy();
  bool wasRoot = parent_ == nullptr;
  // The world pose and active state are read before detaching, because they depend on the old
  // parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (watch_ > 0) AdjustAncestorWatch(watch_);
  if (worldPositionStays) {
    // These setters convert through the new parent, so the link must already be in place. Each
    // also reports a move, so a watched transform can call the hook several times in one
    // re-parenting.
    set_position(wp);
    set_rotation(wr);
    if (newParent) {
      Vec3 ps = newParent->lossyScale();
      // World scale 6 under a parent scale of 2 gives local 3; an axis where the parent is 0 takes
      // the world value to avoid dividing by zero.
      localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    } else {
      localScale_ = ws;
    }
  }
  // Reports again now that the scale is final.
  Moved();
  if (World* w = World::Current()) {
    Scene* target = newParent ? newParent->gameObject()->scene() : go->scene();
    w->OnParentChanged(go, target, wasActive, wasRoot);
  }
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    if (Scene* s = gameObject()->scene()) {
      auto& r = s->GetRootGameObjects();
      auto it = std::find(r.begin(), r.end(), gameObject());
      return it == r.end() ? 0 : static_cast<int>(it - r.begin());
    }
    return 0;
  }
  auto& v = parent_->children_;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? 0 : static_cast<int>(it - v.begin());
}

void Transform::SetSiblingIndex(int index) {
  // Root order belongs to the scene, so roots are left as they are.
  if (!parent_) return;
  auto& v = parent_->children_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  // Clamped after the removal: with three children, index 5 becomes 2, which is the last place.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // Takes the first child with the name and does not backtrack: if two are called "a", "a/b"
    // searches only the first.
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path matches nothing and gives null, not this transform.
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace hw
