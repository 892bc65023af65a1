// Registration, posing, the X sweep and the queries of the physics world.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace hw {

PhysicsWorld::PhysicsWorld() {
  // The components a contact is delivered to; room so the first large object met in
  // play allocates nothing.
  scratch_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  // The world tears its objects down before its extensions; anything still listed
  // here is already gone, so forget it without touching it.
  for (Entry& e : entries_) {
    e.collider = nullptr;
    e.owner = nullptr;
  }
}

// An unset world_ marks the first use, so Attach runs once per physics world. Running it again
// would add a second FixedStep hook and reset every ignored layer pair.
PhysicsWorld& PhysicsWorld::Of(World& w) {
  PhysicsWorld& pw = w.Extension<PhysicsWorld>();
  if (!pw.world_) pw.Attach(w);
  return pw;
}

void PhysicsWorld::Attach(World& w) {
  world_ = &w;
  layerMatrix_.fill(0xFFFFFFFFu);
  // The hook captures this, so the physics world has to stay at the same address for as long as
  // the hook can fire.
  hookId_ = w.AddHook(FrameStage::FixedStep, [this] { Step(Time::fixedDeltaTime()); });
  // Room for a busy step, so contacts in play do not grow these lists.
  for (auto* v : {&pairs_, &nextPairs_}) v->reserve(64);
  for (auto* v : {&events_, &enters_, &pendingExits_}) v->reserve(64);
  candidates_.reserve(128);
  queryHits_.reserve(64);
  freeSlots_.reserve(256);
  Transform::SetMoveHook(&PhysicsWorld::OnTransformMoved);
}

// Clears or sets the bit in both rows, so LayersCollide gives the same answer in either argument
// order. Ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5. Layers outside 0 to 31
// are left alone, which also keeps the shifts valid.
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

// A layer outside 0 to 31 has no row in the matrix and counts as colliding with everything, so
// GetIgnoreLayerCollision reports false for it.
bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
  return (layerMatrix_[a] >> b) & 1u;
}

// ---------------------------------------------------------------- registration

namespace {
// Orders by X, then by instance id, so entries with equal X still have one definite order. The
// binary searches of the static index depend on this to find an exact slot, and query results stay
// repeatable.
bool Before(float ax, std::int32_t aid, float bx, std::int32_t bid) { return ax != bx ? ax < bx : aid < bid; }
}  // namespace

// Gives the collider a slot, reusing a freed one first, and stores the slot in the collider
// itself. A physicsSlot_ of 0 or more means registered, so a repeated call does nothing. Classify
// then decides whether it is filed as a static or as part of a body.
void PhysicsWorld::AddCollider(Collider* c) {
  if (!c || c->physicsSlot_ >= 0) return;
  int slot;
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
  c->physicsSlot_ = slot;
  ++liveColliders_;
  Classify(slot);
}

// Pairs go first, while the entry still holds its id. The static index and the watch list are left
// next, because both need the entry's key and links, and only then is the slot wiped and freed.
// The slot may remain in dirtyStatics_; UpdateStatics skips it there.
void PhysicsWorld::RemoveCollider(Collider* c, bool reportExits) {
  if (!c || c->physicsSlot_ < 0) return;
  int slot = c->physicsSlot_;
  Entry& e = entries_[static_cast<size_t>(slot)];
  DropPairsOf(e.id, reportExits);
  if (e.isStatic) {
    UnindexStatic(slot);
    Unwatch(slot);
  } else {
    // bodyOrder_ still lists this slot. The flag makes SortBodies rebuild the list, which has to
    // happen before anything walks it and meets the emptied entry.
    bodyOrderDirty_ = true;
  }
  entries_[static_cast<size_t>(slot)] = Entry{};
  freeSlots_.push_back(slot);
  c->physicsSlot_ = -1;
  --liveColliders_;
}

// Inserts at the sorted place, so bodies_ stays ordered by instance id. The version bump makes the
// next UpdateStatics look up the body of every collider again, since a new body can claim
// colliders that were static until now.
void PhysicsWorld::AddBody(Rigidbody* b) {
  if (!b || b->registered_) return;
  b->registered_ = true;
  auto it = std::lower_bound(bodies_.begin(), bodies_.end(), b, [](const Rigidbody* x, const Rigidbody* y) {
    return x->GetInstanceID() < y->GetInstanceID();
  });
  bodies_.insert(it, b);
  ++bodyVersion_;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  if (!b || !b->registered_) return;
  b->registered_ = false;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
  // Colliders may still point at it until the next reclassification.
  for (Entry& e : entries_)
    if (e.body == b) e.body = nullptr;
  ++bodyVersion_;
}

// Only statics need the mark: colliders of bodies have their shape computed anew by each
// RefreshBodyEntries.
void PhysicsWorld::ShapeChanged(Collider* c) {
  if (!c || c->physicsSlot_ < 0) return;
  if (entries_[static_cast<size_t>(c->physicsSlot_)].isStatic) MarkDirty(c->physicsSlot_);
}

// Compacts pairs_ in place: w counts the pairs kept, and these keep their key order. Exits are
// queued in pendingExits_ instead of being delivered here, and only for trigger pairs, as there is
// no exit event for solid contacts.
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

// ---------------------------------------------------------------- statics and bodies

void PhysicsWorld::Classify(int slot) {
  // Moves the entry between the static and the body regime to match its current body. A collider
  // that was static and still is gets marked dirty all the same, so one body added or removed
  // costs a new pose for every static.
  Entry& e = entries_[static_cast<size_t>(slot)];
  e.body = e.collider->attachedRigidbody();
  const bool nowStatic = e.body == nullptr;
  if (nowStatic) {
    if (!e.isStatic) {
      e.isStatic = true;
      Watch(slot);
      bodyOrderDirty_ = true;
    }
    MarkDirty(slot);
  } else {
    if (e.isStatic) {
      // The order matters: UnindexStatic and Unwatch work from the key and owner saved while the
      // entry was static, so they run before the flags are cleared.
      UnindexStatic(slot);
      Unwatch(slot);
      e.isStatic = false;
      e.dirty = false;
    }
    bodyOrderDirty_ = true;
  }
}

void PhysicsWorld::ReclassifyIfBodiesChanged() {
  // The two versions start out different, so the first call always classifies. After that, several
  // body changes between two calls cost a single pass.
  if (entriesBodyVersion_ == bodyVersion_) return;
  entriesBodyVersion_ = bodyVersion_;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].collider) Classify(static_cast<int>(i));
}

// Puts the slot at the head of a list threaded through the entries, with the map holding the head.
// Slots 3 and then 7 on one transform give a map value of 7, with 7 linking to 3 and 3 to -1. Each
// AddWatch(1) is matched by the AddWatch(-1) in Unwatch.
void PhysicsWorld::Watch(int slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  const Transform* t = e.collider->transform();
  e.owner = t;
  auto [it, inserted] = staticsOnTransform_.try_emplace(t, slot);
  e.nextOnOwner = inserted ? -1 : it->second;
  it->second = slot;
  const_cast<Transform*>(t)->AddWatch(1);
}

void PhysicsWorld::Unwatch(int slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  if (!e.owner) return;
  auto it = staticsOnTransform_.find(e.owner);
  if (it != staticsOnTransform_.end()) {
    // At the head, the map entry moves on to the next slot, or is erased when there is none.
    // Elsewhere the list is walked to the predecessor, whose link then jumps over this slot.
    if (it->second == slot) {
      if (e.nextOnOwner < 0) staticsOnTransform_.erase(it);
      else it->second = e.nextOnOwner;
    } else {
      for (int s = it->second; s >= 0;) {
        Entry& o = entries_[static_cast<size_t>(s)];
        if (o.nextOnOwner == slot) {
          o.nextOnOwner = e.nextOnOwner;
          break;
        }
        s = o.nextOnOwner;
      }
    }
  }
  const_cast<Transform*>(e.owner)->AddWatch(-1);
  e.owner = nullptr;
  e.nextOnOwner = -1;
}

// The move hook is a plain function without an object, so the physics world is looked up through
// the current world. Without either, the move is ignored.
void PhysicsWorld::OnTransformMoved(Transform* root) {
  World* w = World::Current();
  if (!w) return;
  if (PhysicsWorld* pw = w->FindExtension<PhysicsWorld>()) pw->MarkSubtreeDirty(root);
}

void PhysicsWorld::MarkSubtreeDirty(Transform* root) {
  // Only branches that hold watched colliders are walked.
  moveStack_.clear();
  moveStack_.push_back(root);
  while (!moveStack_.empty()) {
    Transform* t = moveStack_.back();
    moveStack_.pop_back();
    if (!t->Watched()) continue;
    auto it = staticsOnTransform_.find(t);
    if (it != staticsOnTransform_.end())
      for (int s = it->second; s >= 0; s = entries_[static_cast<size_t>(s)].nextOnOwner) MarkDirty(s);
    for (Transform* c : t->children()) moveStack_.push_back(c);
  }
}

// The dirty flag keeps a static that moves many times between updates down to one entry in the
// list, and so to one new pose.
void PhysicsWorld::MarkDirty(int slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  if (e.dirty) return;
  e.dirty = true;
  dirtyStatics_.push_back(slot);
}

void PhysicsWorld::IndexStatic(int slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  if (e.indexed || !e.active) return;
  e.indexed = true;
  // Freezes the X the slot is filed under. RefreshEntry may later overwrite minX, and
  // UnindexStatic needs the old value to find the slot by binary search.
  e.keyMinX = e.minX;
  e.wide = e.maxX - e.minX > kWideX;
  // One very long static in the sorted list would raise staticMaxWidth_ and make every query start
  // its scan far to the left, so these are kept apart and tested one by one.
  if (e.wide) {
    wideStatics_.push_back(slot);
    return;
  }
  staticMaxWidth_ = std::max(staticMaxWidth_, e.maxX - e.minX);
  auto it = std::lower_bound(staticOrder_.begin(), staticOrder_.end(), slot, [this](int x, int y) {
    const Entry& a = entries_[static_cast<size_t>(x)];
    const Entry& b = entries_[static_cast<size_t>(y)];
    return Before(a.keyMinX, a.id, b.keyMinX, b.id);
  });
  staticOrder_.insert(it, slot);
}

void PhysicsWorld::UnindexStatic(int slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  if (!e.indexed) return;
  e.indexed = false;
  if (e.wide) {
    wideStatics_.erase(std::remove(wideStatics_.begin(), wideStatics_.end(), slot), wideStatics_.end());
    return;
  }
  auto it = std::lower_bound(staticOrder_.begin(), staticOrder_.end(), slot, [this](int x, int y) {
    const Entry& a = entries_[static_cast<size_t>(x)];
    const Entry& b = entries_[static_cast<size_t>(y)];
    return Before(a.keyMinX, a.id, b.keyMinX, b.id);
  });
  if (it != staticOrder_.end() && *it == slot) staticOrder_.erase(it);
  // The widest extent is not recomputed on removal. A value that is too large only lengthens
  // scans, while one that is too small would miss colliders; with an empty list, 0 is exact.
  if (staticOrder_.empty()) staticMaxWidth_ = 0;
}

void PhysicsWorld::UpdateStatics() {
  ReclassifyIfBodiesChanged();
  for (size_t i = 0; i < dirtyStatics_.size(); ++i) {
    const int slot = dirtyStatics_[i];
    Entry& e = entries_[static_cast<size_t>(slot)];
    // Covers slots freed since they were marked, and slots listed twice after being freed and
    // reused: the first visit clears dirty and the second stops here.
    if (!e.collider || !e.dirty) continue;
    e.dirty = false;
    if (!e.isStatic) continue;
    RefreshEntry(e);
    ++staticPoses_;
    // A static that turned in place (a spinning coin) keeps its place in the
    // order: taking it out and back in would move every entry after it twice.
    if (e.indexed && e.active && !e.wide && e.minX == e.keyMinX && e.maxX - e.minX <= kWideX) {
      staticMaxWidth_ = std::max(staticMaxWidth_, e.maxX - e.minX);
      continue;
    }
    // Takes the slot out under its old key and files it under the new one. An entry that has
    // become inactive is only taken out, because IndexStatic refuses it.
    UnindexStatic(slot);
    IndexStatic(slot);
  }
  dirtyStatics_.clear();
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
    // Infinity sorts an unusable body collider behind all the others, so the X order stays well
    // defined.
    e.minX = e.maxX = INFINITY;
    return;
  }
  e.shape = c->ComputeShape();
  e.bounds = ShapeBounds(e.shape);
  Vec3 mn = e.bounds.min(), mx = e.bounds.max();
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
  // Keeps the layer within 0 to 31, so the shifts in LayersCollide and in the query mask are
  // valid; anything else is treated as layer 0.
  e.layer = layer >= 0 && layer < 32 ? layer : 0;
  e.trigger = c->isTrigger;
  e.active = true;
}

bool PhysicsWorld::RefreshStaticFlags(Entry& e) {
  // Statics are posed only when they move; destruction, layer and trigger flag are
  // read when a body meets them.
  Collider* c = e.collider;
  GameObject* go = c ? c->gameObject() : nullptr;
  if (!c || c->IsDestroyRequested() || !go || go->IsDestroyRequested()) {
    if (e.active) DropPairsOf(e.id, false);
    e.active = false;
    return false;
  }
  int layer = go->layer();
  e.layer = layer >= 0 && layer < 32 ? layer : 0;
  e.trigger = c->isTrigger;
  return e.active;
}

void PhysicsWorld::RefreshBodyEntries() {
  for (int slot : bodyOrder_) RefreshEntry(entries_[static_cast<size_t>(slot)]);
}

void PhysicsWorld::SortBodies() {
  auto less = [this](int x, int y) {
    const Entry& a = entries_[static_cast<size_t>(x)];
    const Entry& b = entries_[static_cast<size_t>(y)];
    return Before(a.minX, a.id, b.minX, b.id);
  };
  if (bodyOrderDirty_) {
    bodyOrder_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].collider && !entries_[i].isStatic) bodyOrder_.push_back(static_cast<int>(i));
    bodyOrderDirty_ = false;
    // Newly registered entries still have a minX of 0, so they are posed before the full sort
    // reads it.
    for (int slot : bodyOrder_) RefreshEntry(entries_[static_cast<size_t>(slot)]);
    std::sort(bodyOrder_.begin(), bodyOrder_.end(), less);
    return;
  }
  // Between steps the order barely changes: insertion sort is linear then.
  for (size_t i = 1; i < bodyOrder_.size(); ++i) {
    int v = bodyOrder_[i];
    size_t j = i;
    while (j > 0 && less(v, bodyOrder_[j - 1])) {
      bodyOrder_[j] = bodyOrder_[j - 1];
      --j;
    }
    bodyOrder_[j] = v;
  }
}

void PhysicsWorld::QueryStatics(const Bounds& q, std::vector<int>& out) {
  out.clear();
  const Vec3 qmin = q.min(), qmax = q.max();
  // Steps back by the widest indexed static, since the list is sorted by the left edge only. With
  // a width of 10 and a box starting at 50, the scan begins at 40: a static filed at 41 may reach
  // 51, but one filed at 39 ends at 49 at the latest.
  const float from = qmin.x - staticMaxWidth_;
  auto it = std::lower_bound(staticOrder_.begin(), staticOrder_.end(), from,
                             [this](int slot, float x) { return entries_[static_cast<size_t>(slot)].keyMinX < x; });
  for (; it != staticOrder_.end(); ++it) {
    Entry& e = entries_[static_cast<size_t>(*it)];
    // Every later entry starts at least this far right, so none can meet the box. This relies on
    // minX matching the filed key, which holds once UpdateStatics has run.
    if (e.minX > qmax.x) break;
    if (e.maxX < qmin.x || !e.bounds.Intersects(q)) continue;
    if (RefreshStaticFlags(e)) out.push_back(*it);
  }
  for (int slot : wideStatics_) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    if (e.bounds.Intersects(q) && RefreshStaticFlags(e)) out.push_back(slot);
  }
}

// Two statics share a null body, so the second test alone would also reject them; past both tests,
// at least one side has a body.
bool PhysicsWorld::PairAllowed(const Entry& x, const Entry& y) const {
  if (!x.body && !y.body) return false;  // static against static: no events, no response
  if (x.body == y.body) return false;    // parts of one body
  return LayersCollide(x.layer, y.layer);
}

// Needs body entries posed and bodyOrder_ sorted by minX, and the statics up to date. It compares
// boxes only, so a candidate may still turn out not to touch.
void PhysicsWorld::FindCandidates() {
  candidates_.clear();
  auto add = [this](int sa, int sb) {
    const Entry& a = entries_[static_cast<size_t>(sa)];
    const Entry& b = entries_[static_cast<size_t>(sb)];
    Candidate c;
    // The lower id always comes first, whichever side the sweep met first, so a pair has the same
    // key in every step and can be matched with the previous step's.
    const bool aFirst = a.id < b.id;
    c.key = aFirst ? PairKey{a.id, b.id} : PairKey{b.id, a.id};
    c.ea = aFirst ? sa : sb;
    c.eb = aFirst ? sb : sa;
    candidates_.push_back(c);
  };
  // Bodies against bodies: a sweep along X.
  active_.clear();
  for (int slot : bodyOrder_) {
    const Entry& e = entries_[static_cast<size_t>(slot)];
    if (!e.active) continue;
    size_t w = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
      const Entry& o = entries_[static_cast<size_t>(active_[i])];
      // Bodies arrive by rising minX, so one that ends at 2 when the current one starts at 3
      // cannot meet any later one either. Edges that just touch are kept.
      if (o.maxX < e.minX) continue;  // left behind for good
      active_[w++] = active_[i];
      if (!PairAllowed(o, e) || !o.bounds.Intersects(e.bounds)) continue;
      add(active_[i], slot);
    }
    active_.resize(w);
    active_.push_back(slot);
  }
  // Bodies against the static index.
  for (int slot : bodyOrder_) {
    const Entry& e = entries_[static_cast<size_t>(slot)];
    if (!e.active) continue;
    QueryStatics(e.bounds, queryHits_);
    for (int s : queryHits_)
      if (PairAllowed(e, entries_[static_cast<size_t>(s)])) add(slot, s);
  }
}

// ---------------------------------------------------------------- queries

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask, bool includeTriggers,
                                Collider** results, int capacity) {
  if (!results || capacity <= 0 || !center.IsFinite() || !IsFinite(radius) || radius < 0) return 0;
  // Queries see the transforms as they are now, not as of the last step.
  UpdateStatics();
  // SortBodies comes first because it rebuilds the slot list when colliders have come or gone;
  // RefreshBodyEntries then poses exactly the listed ones. The body loop below tests every slot,
  // so it does not depend on their order.
  SortBodies();
  RefreshBodyEntries();
  Shape probe;
  probe.type = ShapeType::Sphere;
  probe.center = center;
  probe.radius = radius;
  const Bounds pb = ShapeBounds(probe);
  // QueryStatics clears queryHits_ before filling it, so the body slots have to be appended
  // afterwards. FindCandidates uses the same buffer.
  QueryStatics(pb, queryHits_);
  for (int slot : bodyOrder_) {
    const Entry& e = entries_[static_cast<size_t>(slot)];
    if (e.active && pb.Intersects(e.bounds)) queryHits_.push_back(slot);
  }
  size_t w = 0;
  for (int slot : queryHits_) {
    const Entry& e = entries_[static_cast<size_t>(slot)];
    if (!((layerMask >> e.layer) & 1u)) continue;
    if (e.trigger && !includeTriggers) continue;
    if (!ShapeContact(probe, e.shape, nullptr)) continue;
    queryHits_[w++] = slot;
  }
  queryHits_.resize(w);
  // A stable order: lowest X first, then id.
  std::sort(queryHits_.begin(), queryHits_.end(), [this](int x, int y) {
    const Entry& a = entries_[static_cast<size_t>(x)];
    const Entry& b = entries_[static_cast<size_t>(y)];
    return Before(a.minX, a.id, b.minX, b.id);
  });
  // The cut comes after sorting, so a capacity that is too small keeps the hits with the lowest X.
  const int n = std::min(capacity, static_cast<int>(queryHits_.size()));
  for (int i = 0; i < n; ++i) results[i] = entries_[static_cast<size_t>(queryHits_[static_cast<size_t>(i)])].collider;
  return n;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask, bool includeTriggers,
                                 std::vector<Collider*>& out) {
  out.clear();
  if (liveColliders_ == 0) return;
  // A collider is reported at most once, so room for all registered ones means the capacity never
  // cuts off a hit. The vector is then shrunk to the number found.
  out.resize(liveColliders_);
  int n = OverlapSphere(center, radius, layerMask, includeTriggers, out.data(), static_cast<int>(out.size()));
  out.resize(static_cast<size_t>(n));
}

}  // namespace hw
