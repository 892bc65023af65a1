// One physics step: integration, sweeps, contacts, events.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace hw {
namespace {

// Null (no body) and kinematic bodies both count as immovable for contacts.
bool Dynamic(const Rigidbody* b) { return b && !b->isKinematic; }

// Works on world axes, and serves for velocities, push-out distances and velocity changes alike.
Vec3 MaskFrozenPosition(const Rigidbody* b, Vec3 v) {
  if (b->IsFrozen(RigidbodyConstraints::FreezePositionX)) v.x = 0;
  if (b->IsFrozen(RigidbodyConstraints::FreezePositionY)) v.y = 0;
  if (b->IsFrozen(RigidbodyConstraints::FreezePositionZ)) v.z = 0;
  return v;
}

Vec3 MaskFrozenRotation(const Rigidbody* b, Vec3 w) {
  if (b->IsFrozen(RigidbodyConstraints::FreezeRotationX)) w.x = 0;
  if (b->IsFrozen(RigidbodyConstraints::FreezeRotationY)) w.y = 0;
  if (b->IsFrozen(RigidbodyConstraints::FreezeRotationZ)) w.z = 0;
  return w;
}

// Callers divide by this, so a zero, negative, NaN or infinite mass is replaced by a tiny positive
// one.
float SafeMass(const Rigidbody* b) { return IsFinite(b->mass) && b->mass > 1e-7f ? b->mass : 1e-7f; }

// Compares with ==, so 0 and -0 count as equal and a NaN differs from itself.
bool SameBits(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

// Moves the bodies, resolves contacts from the new poses, compares the touching pairs with those
// of the previous step, and calls handlers last, when the step's own state is complete.
void PhysicsWorld::Step(float dt) {
  // A handler that calls Step would clear events_ while Dispatch is walking it, so nested calls do
  // nothing.
  if (dispatching_ || dt <= 0.0f) return;
  events_.clear();
  enters_.clear();
  events_.insert(events_.end(), pendingExits_.begin(), pendingExits_.end());
  pendingExits_.clear();

  RefreshEntries(INFINITY, -INFINITY);  // no query: the bodies alone say what is near
  // SweepBody relies on this order during integration to stop its search early.
  SortEntries();
  swept_.clear();
  IntegrateBodies(dt);
  // Bodies have moved: pose their colliders again.
  for (Entry& e : entries_)
    if (e.collider && e.body) RefreshEntry(e);
  SortEntries();
  FindCandidates();
  candidates_.insert(candidates_.end(), swept_.begin(), swept_.end());
  // Sorting by key brings duplicates together and leaves nextPairs_ sorted as well, which the
  // binary searches over pairs need. Plain candidates come before swept ones with the same key.
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& x, const Candidate& y) { return x.key < y.key || (x.key == y.key && x.swept < y.swept); });
  ResolveAndCollect();

  // Pairs that stopped touching.
  for (const Pair& p : pairs_) {
    // Exits exist for triggers only; solid pairs that part are simply forgotten.
    if (!p.trigger) continue;
    bool still = std::binary_search(nextPairs_.begin(), nextPairs_.end(), p,
                                    [](const Pair& x, const Pair& y) { return x.key < y.key; });
    if (still) continue;
    Event ev;
    ev.kind = EventKind::TriggerExit;
    ev.a = p.a;
    ev.b = p.b;
    events_.push_back(ev);
  }
  // Swapped only after the exits are found; pairs_ is now the memory the next step compares with.
  pairs_.swap(nextPairs_);
  // Enters follow exits, so a body passing from one trigger to another leaves the first before
  // entering the second.
  events_.insert(events_.end(), enters_.begin(), enters_.end());

  for (Rigidbody* b : bodies_) {
    b->stepPosition_ = b->transform()->position();
    b->stepRotation_ = b->transform()->rotation();
    // IntegrateBodies sets the flag for each body it handles. One it skipped gets equal previous
    // and current poses, so there is no motion from an unset pose.
    if (!b->hasStepPose_) {
      b->prevPosition_ = b->stepPosition_;
      b->prevRotation_ = b->stepRotation_;
      b->hasStepPose_ = true;
    }
  }
  Dispatch();
}

// Turns the input gathered since the last step into velocity and then pose. The position uses the
// already updated velocity, so a force shows its effect in the same step.
void PhysicsWorld::IntegrateBodies(float dt) {
  for (size_t bi = 0; bi < bodies_.size(); ++bi) {
    Rigidbody* b = bodies_[bi];
    if (b->IsDestroyRequested() || b->gameObject()->IsDestroyRequested()) continue;
    Transform* t = b->transform();
    const Vec3 p0 = t->position();
    const Quat q0 = t->rotation();
    b->prevPosition_ = p0;
    b->prevRotation_ = q0;
    b->hasStepPose_ = true;
    Vec3 p = p0;
    Quat q = q0;
    if (b->isKinematic) {
      // Kinematic bodies follow their move targets alone; velocity, forces and gravity do not move
      // them.
      if (b->hasMovePosition_) p = b->movePosition_;
      if (b->hasMoveRotation_) q = b->moveRotation_.Normalized();
    } else {
      const float m = SafeMass(b);
      Vec3 v = b->velocity;
      if (b->useGravity) v += gravity * dt;
      // Force and acceleration act over the step, impulse and velocity change at once. With mass 2
      // and dt 0.02, a force of 10 adds 0.1 to the speed and an impulse of 10 adds 5.
      v += (b->force_ / m + b->accel_) * dt + b->impulse_ / m + b->deltaV_;
      // Dividing keeps the factor between 0 and 1, so even huge drag cannot reverse the motion.
      // Drag 5 at dt 0.02 gives 1 / 1.1, about 0.91.
      v *= 1.0f / (1.0f + std::max(b->drag, 0.0f) * dt);
      v = MaskFrozenPosition(b, v);

      Vec3 w = b->angularVelocity;
      Vec3 angularMomentum = b->torque_ * dt + b->angImpulse_;
      if (angularMomentum.SqrMagnitude() > 0.0f) {
        // Inverse inertia applied in the body's own axes.
        Vec3 inertia = b->inertiaTensor();
        Vec3 local = q0.Inverse() * angularMomentum;
        local = {local.x / std::max(inertia.x, 1e-9f), local.y / std::max(inertia.y, 1e-9f),
                 local.z / std::max(inertia.z, 1e-9f)};
        w += q0 * local;
      }
      w += b->angAccel_ * dt + b->angDeltaV_;
      w *= 1.0f / (1.0f + std::max(b->angularDrag, 0.0f) * dt);
      w = MaskFrozenRotation(b, w);
      float wmag = w.Magnitude();
      float wmax = std::max(b->maxAngularVelocity, 0.0f);
      // wmag is kept equal to the length of w, because the rotation below uses it for both angle
      // and axis. A speed of 14 with a maximum of 7 halves w.
      if (wmag > wmax) {
        w = wmag > 0 ? w * (wmax / wmag) : Vec3{};
        wmag = wmax;
      }
      // Bad input stops the body instead of staying in its velocity for later steps.
      if (!v.IsFinite()) v = {};
      if (!w.IsFinite()) w = {}, wmag = 0;
      b->velocity = v;
      b->angularVelocity = w;

      // A move target places a dynamic body directly and leaves its velocity as it is.
      p = b->hasMovePosition_ ? b->movePosition_ : p0 + v * dt;
      if (b->hasMoveRotation_) {
        q = b->moveRotation_.Normalized();
      } else if (wmag > 0.0f) {
        // The turn is applied on the left, so w is a world-space axis. At 3.14 radians per second
        // and dt 0.02 the angle is about 3.6 degrees.
        q = (Quat::AngleAxis(wmag * dt * kRad2Deg, w / wmag) * q0).Normalized();
      }
    }
    // Accumulated input counts for one step only; it is cleared for kinematic bodies too, so it
    // cannot pile up until they become dynamic.
    b->force_ = b->accel_ = b->impulse_ = b->deltaV_ = {};
    b->torque_ = b->angAccel_ = b->angImpulse_ = b->angDeltaV_ = {};
    b->hasMovePosition_ = b->hasMoveRotation_ = false;
    if (!p.IsFinite()) p = p0;
    if (!q.IsFinite()) q = q0;
    // Resting bodies are not written back, so their transforms do not drift.
    if (!SameBits(p, p0)) t->set_position(p);
    if (q.x != q0.x || q.y != q0.y || q.z != q0.z || q.w != q0.w) t->set_rotation(q);
    // Runs after the full move has been written, and may pull the body back along its path.
    if (!b->isKinematic && b->collisionDetectionMode != CollisionDetectionMode::Discrete) SweepBody(b, p0, p);
  }
}

// Tests poses between from and to so that a fast body does not jump over things. Solids stop it
// and triggers are noted in swept_. Only the translation is swept, and other bodies are tested
// where their entries were posed at the start of the step.
void PhysicsWorld::SweepBody(Rigidbody* b, Vec3 from, Vec3 to) {
  // The body's colliders are still posed at `from` (refreshed before integration).
  Vec3 d = to - from;
  float len = d.Magnitude();
  if (len <= 0.0f) return;
  float inner = INFINITY;
  Bounds start;
  bool any = false;
  sweepOwn_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!e.collider || !e.active || e.body != b) continue;
    inner = std::min(inner, ShapeInnerRadius(e.shape));
    // u covers one collider at both ends of the move; start grows to cover all colliders of the
    // body.
    Bounds moved = e.bounds;
    moved.center += d;
    Bounds u = Bounds::FromMinMax(
        Vec3{std::min(e.bounds.min().x, moved.min().x), std::min(e.bounds.min().y, moved.min().y),
             std::min(e.bounds.min().z, moved.min().z)},
        Vec3{std::max(e.bounds.max().x, moved.max().x), std::max(e.bounds.max().y, moved.max().y),
             std::max(e.bounds.max().z, moved.max().z)});
    if (!any) start = u;
    else
      start = Bounds::FromMinMax(
          Vec3{std::min(start.min().x, u.min().x), std::min(start.min().y, u.min().y), std::min(start.min().z, u.min().z)},
          Vec3{std::max(start.max().x, u.max().x), std::max(start.max().y, u.max().y), std::max(start.max().z, u.max().z)});
    any = true;
    sweepOwn_.push_back(static_cast<int>(i));
  }
  if (!any) return;
  // Sub-steps no longer than the body's inner radius cannot skip a thin volume.
  float stepLen = std::max(inner, 0.01f);
  int n = static_cast<int>(std::ceil(len / stepLen));
  // A move this short is left to the ordinary contact test at the final pose.
  if (n <= 1) return;
  // Bounds the work for very fast bodies, whose sub-steps are then longer than stepLen.
  n = std::min(n, kMaxSweepSteps);

  // Everything the swept box reaches.
  sweepOthers_.clear();
  for (int slot : order_) {
    const Entry& o = entries_[static_cast<size_t>(slot)];
    // Entries come in ascending minX, so none after this one can reach the swept box.
    if (o.minX > start.max().x) break;
    if (!o.active || o.body == b || o.maxX < start.min().x || !o.bounds.Intersects(start)) continue;
    sweepOthers_.push_back(slot);
  }
  if (sweepOthers_.empty()) return;

  // Both end poses are left out: with n = 4 the tests are at 1/4, 1/2 and 3/4 of the way.
  for (int k = 1; k < n; ++k) {
    Vec3 offset = d * (static_cast<float>(k) / static_cast<float>(n));
    bool blocked = false;
    for (int own : sweepOwn_) {
      const Entry& be = entries_[static_cast<size_t>(own)];
      Shape s = be.shape;
      s.Translate(offset);
      Bounds sb = ShapeBounds(s);
      for (int slot : sweepOthers_) {
        const Entry& o = entries_[static_cast<size_t>(slot)];
        // The costly shape test comes last, after the pair filter and the box test.
        if (!PairAllowed(be, o) || !sb.Intersects(o.bounds) || !ShapeContact(s, o.shape, nullptr)) continue;
        if (be.trigger || o.trigger) {
          Candidate c;
          // The smaller id goes first, so two bodies sweeping into each other produce the same
          // key. The entry indices are swapped along with it.
          bool ownFirst = be.id < o.id;
          c.key = ownFirst ? PairKey{be.id, o.id} : PairKey{o.id, be.id};
          c.ea = ownFirst ? own : slot;
          c.eb = ownFirst ? slot : own;
          c.swept = true;
          // A trigger crossed during several sub-steps is added each time; ResolveAndCollect folds
          // the copies together.
          swept_.push_back(c);
        } else {
          blocked = true;
        }
      }
    }
    // Checked once the whole sub-step is done, so triggers touched at the blocking pose are
    // recorded too. Velocity is left for the contact pass to correct.
    if (blocked) {
      // Stop where the solid was first met; the contact pass pushes out from there.
      b->transform()->set_position(from + offset);
      return;
    }
  }
}

// Moves the transform and all active entries of the body together; otherwise a second contact in
// this step would be measured from the old place and pushed out again.
void PhysicsWorld::PushOut(Rigidbody* body, Vec3 delta) {
  delta = MaskFrozenPosition(body, delta);
  if (delta.SqrMagnitude() == 0.0f) return;
  Transform* t = body->transform();
  t->set_position(t->position() + delta);
  // Keep this step's later tests in line with the moved body.
  for (Entry& e : entries_)
    if (e.collider && e.active && e.body == body) {
      e.shape.Translate(delta);
      e.bounds.center += delta;
    }
}

// Handles each pair once: records it as touching, queues an enter event if it is new, and
// separates solids. Contacts are solved one after another in key order, so later pairs see the
// positions and velocities left by earlier ones.
void PhysicsWorld::ResolveAndCollect() {
  nextPairs_.clear();
  for (size_t i = 0; i < candidates_.size(); ++i) {
    const Candidate& c = candidates_[i];
    bool sweptHit = false;
    // Equal keys sit together, the plain candidate first.
    size_t j = i;
    // Folds a run of equal keys into one pass. A plain and a swept candidate for ids (2, 5) become
    // one pair with sweptHit set.
    while (j + 1 < candidates_.size() && candidates_[j + 1].key == c.key) {
      ++j;
      sweptHit = sweptHit || candidates_[j].swept;
    }
    sweptHit = sweptHit || c.swept;
    i = j;
    Entry& x = entries_[static_cast<size_t>(c.ea)];
    Entry& y = entries_[static_cast<size_t>(c.eb)];
    if (!x.collider || !y.collider || !x.active || !y.active) continue;
    const bool trigger = x.trigger || y.trigger;
    ShapeContactInfo ci;
    bool hit = ShapeContact(x.shape, y.shape, &ci);
    // A trigger crossed on the way counts even if the body is already past it; a solid pair must
    // overlap now.
    if (!hit && !(trigger && sweptHit)) continue;

    Pair p;
    p.key = c.key;
    p.a = Ref<Collider>(x.collider);
    p.b = Ref<Collider>(y.collider);
    p.trigger = trigger;
    nextPairs_.push_back(p);
    // pairs_ still holds the previous step's pairs here, so an ongoing touch raises no second
    // enter.
    bool was = std::binary_search(pairs_.begin(), pairs_.end(), p,
                                  [](const Pair& u, const Pair& v) { return u.key < v.key; });
    if (!was) {
      Event ev;
      ev.kind = trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
      ev.a = p.a;
      ev.b = p.b;
      ev.point = ci.point;
      ev.normal = ci.normal;
      ev.depth = ci.depth;
      // Taken before this contact changes the velocities below, so handlers can judge how hard the
      // hit was.
      ev.velocityA = x.body ? x.body->velocity : Vec3{};
      ev.velocityB = y.body ? y.body->velocity : Vec3{};
      enters_.push_back(ev);
    }
    if (trigger || !hit) continue;

    // Solid contact: separate the dynamic side(s) and stop the approach.
    Rigidbody* bx = Dynamic(x.body) ? x.body : nullptr;
    Rigidbody* by = Dynamic(y.body) ? y.body : nullptr;
    if (!bx && !by) continue;
    // An immovable side has inverse mass 0, so the other side takes the whole correction.
    float ix = bx ? 1.0f / SafeMass(bx) : 0.0f, iy = by ? 1.0f / SafeMass(by) : 0.0f;
    float total = ix + iy;
    Vec3 n = ci.normal;
    // The normal points from x to y, so x moves against it. For masses 1 and 3 and depth 0.4 the
    // inverse masses are 1 and 1/3: x moves 0.3 and y 0.1. A share lost to a frozen axis is not
    // passed to the other side.
    if (bx) PushOut(bx, n * (-ci.depth * ix / total));
    if (by) PushOut(by, n * (ci.depth * iy / total));
    Vec3 vx = bx ? bx->velocity : Vec3{}, vy = by ? by->velocity : Vec3{};
    // Negative means approaching; sides already parting keep their velocities. A kinematic side
    // counts as standing still.
    float vn = Vec3::Dot(vy - vx, n);
    if (vn < 0.0f) {
      // Removes exactly the approach speed, without bounce. For masses 1 and 3 and vn -4, jn is 3:
      // x changes by 3 and y by 1, leaving 0 along the normal if no axis is frozen.
      float jn = -vn / total;
      if (bx) bx->velocity = vx - MaskFrozenPosition(bx, n * (jn * ix));
      if (by) by->velocity = vy + MaskFrozenPosition(by, n * (jn * iy));
    }
  }
}

// ---------------------------------------------------------------- events

void PhysicsWorld::DeliverTo(GameObject* go, Rigidbody* body, const Event& ev, Collider* self, Collider* other) {
  scratch_.clear();
  auto gather = [this](GameObject* g) {
    // Objects switched off or being destroyed hear nothing, even if the other side still does.
    if (!g || g->IsDestroyRequested() || !g->activeInHierarchy()) return;
    for (auto& c : g->components()) scratch_.push_back(c.get());
  };
  gather(go);
  if (body && body->gameObject() != go) gather(body->gameObject());

  Collision col;
  if (ev.kind == EventKind::CollisionEnter) {
    bool selfIsA = ev.a.Get() == self;
    col.collider = other;
    col.gameObject = other->gameObject();
    col.transform = other->transform();
    col.rigidbody = other->attachedRigidbody();
    Vec3 vSelf = selfIsA ? ev.velocityA : ev.velocityB;
    Vec3 vOther = selfIsA ? ev.velocityB : ev.velocityA;
    col.relativeVelocity = vOther - vSelf;
    ContactPoint& cp = col.contacts[0];
    cp.point = ev.point;
    // The stored normal points from a to b, so it is flipped when self is a.
    cp.normal = selfIsA ? -ev.normal : ev.normal;  // from the other side towards self
    cp.separation = -ev.depth;
    cp.thisCollider = self;
    cp.otherCollider = other;
    col.contactCount = 1;
  }
  // The list is a snapshot: handlers may add or destroy components meanwhile.
  const size_t n = scratch_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = scratch_[i];
    // Tested again before each call, since an earlier handler in this loop may have removed the
    // component.
    if (c->removedFromWorld() || c->IsDestroyRequested()) continue;
    switch (ev.kind) {
      case EventKind::TriggerEnter: c->OnTriggerEnter(other); break;
      case EventKind::TriggerExit: c->OnTriggerExit(other); break;
      case EventKind::CollisionEnter: c->OnCollisionEnter(col); break;
    }
  }
}

// Delivers each event to both sides, a first. Exits are delivered even when a collider is no
// longer registered, because switching a collider off can itself end the touch.
void PhysicsWorld::Dispatch() {
  dispatching_ = true;
  for (size_t i = 0; i < events_.size(); ++i) {
    // The copy stays valid for both calls even if a handler makes events_ grow.
    const Event ev = events_[i];
    // The references give null once a collider no longer exists, and its event is dropped.
    Collider* a = ev.a.Get();
    Collider* b = ev.b.Get();
    if (!a || !b) continue;
    auto gone = [](Collider* c) {
      return c->IsDestroyRequested() || c->removedFromWorld() || !c->gameObject() || c->gameObject()->IsDestroyRequested();
    };
    if (gone(a) || gone(b)) continue;
    // A collider switched off by an earlier handler of this step reports nothing more.
    if (ev.kind != EventKind::TriggerExit && (a->physicsSlot_ < 0 || b->physicsSlot_ < 0)) continue;
    // A handler destroying either side does not stop the other side's call (removal waits
    // for the end of the frame); destroyed components are skipped inside.
    DeliverTo(a->gameObject(), a->attachedRigidbody(), ev, a, b);
    DeliverTo(b->gameObject(), b->attachedRigidbody(), ev, b, a);
  }
  events_.clear();
  enters_.clear();
  dispatching_ = false;
}

}  // namespace hw
