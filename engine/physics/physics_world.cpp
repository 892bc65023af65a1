// Registration, posing, the X sweep and the queries of the physics world.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace hw {

PhysicsWorld::~PhysicsWorld() {
  // The world tears its objects down before its extensions; anything still listed
  // here is already gone, so forget it without touching it.
  for (Entry& e : entries_) e.collider = nullptr;
}

PhysicsWorld& PhysicsWorld::Of(World& w) {
  PhysicsWorld& pw = w.Extension<PhysicsWorld>();
  // world_ doubles as the attached flag: it is null only until the first Attach, so the step hook
  // is added once however often this is called.
  if (!pw.world_) pw.Attach(w);
  return pw;
}

void PhysicsWorld::Attach(World& w) {
  world_ = &w;
  // All bits set means every layer collides with every other until IgnoreLayerCollision clears a
  // pair.
  layerMatrix_.fill(0xFFFFFFFFu);
  hookId_ = w.AddHook(FrameStage::FixedStep, [this] { Step(Time::fixedDeltaTime()); });
}

// Keeps the matrix symmetric, which lets LayersCollide read a single row. Ignoring 3 and 5 clears
// bit 5 of row 3 and bit 3 of row 5. Layers outside 0 to 31 are ignored, since they have no row or
// bit.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (ignore) {
    layerMatrix_[a] &= ~(1u << b);
    layerMatrix_[b] &= ~(1u << a);
  } else {
    layerMatrix_[a] |= 1u << b;
    layerMatrix_[b] |= 1u << a;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

bool PhysicsWorld::LayersCollide(int a, int b) const {
  // Layers without a row count as colliding, so GetIgnoreLayerCollision answers false for them.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
  return (layerMatrix_[a] >> b) & 1u;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider* c) {
  // physicsSlot_ is the registration mark: negative means not listed. It makes a second add, or a
  // second remove, do nothing.
  if (!c || c->physicsSlot_ >= 0) return;
  int slot;
  // Freed slots are reused and entries_ is not shrunk on removal, so the slot numbers stored in
  // other colliders stay valid. Slot order therefore says nothing about age or id.
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<int>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[static_cast<size_t>(slot)];
  e = Entry{};
  e.collider = c;
  e.id = c->GetInstanceID();
  e.body = c->attachedRigidbody();
  c->physicsSlot_ = slot;
  ++liveColliders_;
  orderDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider* c, bool reportExits) {
  if (!c || c->physicsSlot_ < 0) return;
  int slot = c->physicsSlot_;
  // Must come before the entry is cleared, because the id that finds the pairs is read from it.
  DropPairsOf(entries_[static_cast<size_t>(slot)].id, reportExits);
  entries_[static_cast<size_t>(slot)] = Entry{};
  freeSlots_.push_back(slot);
  c->physicsSlot_ = -1;
  --liveColliders_;
  orderDirty_ = true;
}

void PhysicsWorld::AddBody(Rigidbody* b) {
  if (!b || b->registered_) return;
  b->registered_ = true;
  // Inserting at the lower bound keeps bodies_ sorted by instance id without a full sort.
  auto it = std::lower_bound(bodies_.begin(), bodies_.end(), b, [](const Rigidbody* x, const Rigidbody* y) {
    return x->GetInstanceID() < y->GetInstanceID();
  });
  bodies_.insert(it, b);
  // Tells the next RefreshEntries to look up the attached body of every collider again, since a
  // new body may now own existing ones.
  ++bodyVersion_;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  if (!b || !b->registered_) return;
  b->registered_ = false;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
  // Colliders may still point at it until the next refresh.
  for (Entry& e : entries_)
    if (e.body == b) e.body = nullptr;
  ++bodyVersion_;
}

// Compacts pairs_ in place, so the survivors keep their key order. With pairs (1,4), (2,4) and
// (3,5), dropping id 4 leaves just (3,5). Only trigger pairs queue an exit event; solid pairs end
// without one.
void PhysicsWorld::DropPairsOf(std::int32_t id, bool reportExits) {
  size_t w = 0;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    if (p.key.a == id || p.key.b == id) {
      if (reportExits && p.trigger) {
        Event ev;
        ev.kind = EventKind::TriggerExit;
        ev.a = p.a;
        ev.b = p.b;
        pendingExits_.push_back(ev);
      }
      continue;
    }
    if (w != i) pairs_[w] = pairs_[i];
    ++w;
  }
  pairs_.resize(w);
}

// ---------------------------------------------------------------- posing and order

void PhysicsWorld::RefreshEntry(Entry& e) {
  Collider* c = e.collider;
  GameObject* go = c->gameObject();
  bool usable = !c->IsDestroyRequested() && go && !go->IsDestroyRequested();
  if (!usable) {
    // Destroyed this frame: gone for physics from now on, quietly.
    if (e.active) DropPairsOf(e.id, false);
    e.active = false;
    // Infinity sorts the entry behind all usable ones, whose bounds are finite.
    e.minX = e.maxX = INFINITY;
    return;
  }
  e.shape = c->ComputeShape();
  e.bounds = ShapeBounds(e.shape);
  Vec3 mn = e.bounds.min(), mx = e.bounds.max();
  // This check also keeps NaN out of minX, where it would break the ordering that SortEntries
  // relies on.
  if (!mn.IsFinite() || !mx.IsFinite()) {
    // A broken pose takes the collider out until its transform is sane again.
    if (e.active) DropPairsOf(e.id, false);
    e.active = false;
    e.minX = e.maxX = INFINITY;
    return;
  }
  e.minX = mn.x;
  e.maxX = mx.x;
  int layer = go->layer();
  // An out-of-range layer is treated as 0, so later shifts by this number and row lookups stay
  // within 32.
  e.layer = layer >= 0 && layer < 32 ? layer : 0;
  e.trigger = c->isTrigger;
  e.active = true;
}

void PhysicsWorld::RefreshEntries(float focusLo, float focusHi) {
  // entriesBodyVersion_ starts at all ones and bodyVersion_ at zero, so the first call sees a
  // change and reads the bodies.
  bool bodiesChanged = entriesBodyVersion_ != bodyVersion_;
  entriesBodyVersion_ = bodyVersion_;
  // Colliders that move with a body first: their span along X is where contacts can be.
  float lo = focusLo, hi = focusHi;
  for (Entry& e : entries_) {
    if (!e.collider) continue;
    if (bodiesChanged) e.body = e.collider->attachedRigidbody();
    if (!e.body) continue;
    RefreshEntry(e);
    if (e.active) lo = std::min(lo, e.minX), hi = std::max(hi, e.maxX);
  }
  // Static colliders far from the span take turns: slot i is posed again when i % kFarEvery equals
  // this round, so a distant one that moved can be stale for up to kFarEvery - 1 calls.
  const unsigned round = refreshRound_++ % kFarEvery;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.collider || e.body) continue;
    // Only an active entry can count as far, because an inactive one has infinite bounds and must
    // be retried on each call to come back.
    const bool far = e.active && (e.maxX < lo - kFarX || e.minX > hi + kFarX);
    const GameObject* go = e.collider->gameObject();
    // Destroyed colliders skip the wait, so that RefreshEntry drops their pairs at once.
    const bool going = e.collider->IsDestroyRequested() || !go || go->IsDestroyRequested();
    if (far && !going && i % kFarEvery != round) continue;
    RefreshEntry(e);
  }
}

void PhysicsWorld::SortEntries() {
  auto less = [this](int x, int y) {
    const Entry& a = entries_[static_cast<size_t>(x)];
    const Entry& b = entries_[static_cast<size_t>(y)];
    // The id breaks ties, giving equal minX values a repeatable order whatever slots they occupy.
    return a.minX != b.minX ? a.minX < b.minX : a.id < b.id;
  };
  if (orderDirty_) {
    order_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].collider) order_.push_back(static_cast<int>(i));
    std::sort(order_.begin(), order_.end(), less);
    orderDirty_ = false;
    return;
  }
  // Between steps the order barely changes: insertion sort is linear then.
  for (size_t i = 1; i < order_.size(); ++i) {
    // With minX values 1, 2, 5, 3, the last one shifts 5 to the right and settles before it.
    int v = order_[i];
    size_t j = i;
    while (j > 0 && less(v, order_[j - 1])) {
      order_[j] = order_[j - 1];
      --j;
    }
    order_[j] = v;
  }
}

// Two null bodies must be caught first; after that, equal pointers can only mean one shared body.
bool PhysicsWorld::PairAllowed(const Entry& x, const Entry& y) const {
  if (!x.body && !y.body) return false;  // static against static: no events, no response
  if (x.body == y.body) return false;    // parts of one body
  return LayersCollide(x.layer, y.layer);
}

// Sweeps along X and needs order_ sorted by minX. active_ holds the earlier entries that may still
// overlap. For spans A 0..2, B 1..5 and C 3..4, B is tested against A; at C, A is dropped because
// 2 < 3 and only B is tested.
void PhysicsWorld::FindCandidates() {
  candidates_.clear();
  active_.clear();
  for (int slot : order_) {
    const Entry& e = entries_[static_cast<size_t>(slot)];
    if (!e.active) continue;
    size_t w = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
      const Entry& o = entries_[static_cast<size_t>(active_[i])];
      // Later entries start at this minX or beyond, so they cannot reach o either. Spans that
      // merely touch are kept.
      if (o.maxX < e.minX) continue;  // left behind for good
      active_[w++] = active_[i];
      if (!PairAllowed(o, e) || !o.bounds.Intersects(e.bounds)) continue;
      Candidate c;
      // The lower id goes first in both key and slots, so a pair has the same key whichever
      // collider the sweep meets first.
      bool oFirst = o.id < e.id;
      c.key = oFirst ? PairKey{o.id, e.id} : PairKey{e.id, o.id};
      c.ea = oFirst ? active_[i] : slot;
      c.eb = oFirst ? slot : active_[i];
      candidates_.push_back(c);
    }
    active_.resize(w);
    // Added after the loop so that an entry is never tested against itself.
    active_.push_back(slot);
  }
}

// ---------------------------------------------------------------- queries

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask, bool includeTriggers,
                                Collider** results, int capacity) {
  if (!results || capacity <= 0 || !center.IsFinite() || !IsFinite(radius) || radius < 0) return 0;
  // Queries see the transforms as they are now, not as of the last step.
  RefreshEntries(center.x - radius, center.x + radius);
  // Refreshing may have changed minX, and the early break below is only right on a sorted list.
  SortEntries();
  Shape probe;
  probe.type = ShapeType::Sphere;
  probe.center = center;
  probe.radius = radius;
  Bounds pb = ShapeBounds(probe);
  int n = 0;
  for (int slot : order_) {
    const Entry& e = entries_[static_cast<size_t>(slot)];
    // Everything after this entry starts even further right, so the search can stop.
    if (e.minX > center.x + radius) break;
    if (!e.active || e.maxX < center.x - radius) continue;
    if (!((layerMask >> e.layer) & 1u)) continue;
    if (e.trigger && !includeTriggers) continue;
    if (!pb.Intersects(e.bounds) || !ShapeContact(probe, e.shape, nullptr)) continue;
    results[n++] = e.collider;
    // When the buffer fills, the hits with the lowest X are the ones kept.
    if (n == capacity) break;
  }
  return n;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask, bool includeTriggers,
                                 std::vector<Collider*>& out) {
  out.clear();
  if (liveColliders_ == 0) return;
  // A collider yields at most one hit, so room for all live ones means nothing is cut off. The
  // vector is trimmed to the real count afterwards.
  out.resize(liveColliders_);
  int n = OverlapSphere(center, radius, layerMask, includeTriggers, out.data(), static_cast<int>(out.size()));
  out.resize(static_cast<size_t>(n));
}

}  // namespace hw
