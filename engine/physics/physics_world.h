#pragma once
// The per-world physics state: registered colliders and bodies, the contact pairs
// of the last step and the settings (gravity, layer matrix). It lives as a World
// extension and steps from the FixedStep hook, after FixedUpdate:
//   1. static colliders that moved since the last step are posed again;
//   2. colliders of bodies are posed, bodies integrate (sorted by instance id),
//      fast continuous bodies are swept;
//   3. body colliders are sorted by their lowest X; a sweep along X pairs bodies
//      with bodies, and each body's box asks the static index for what it meets;
//      exact tests follow;
//   4. solid contacts push dynamic bodies out and remove their approach speed;
//   5. the pair set is compared with the last step's and the events dispatched.
//
// Static colliders (no body on their object or above it) are posed once and
// kept in an index sorted by lowest X, so a step costs the bodies and what they
// touch, not the size of the level; static colliders are never paired with each
// other. Moving a static collider's transform (or any parent of it) re-poses it
// through the transform's move hook. Changing a collider's size, radius,
// centre or direction from code while it is enabled needs ShapeChanged() on it.
//
// Trigger and collision events need a body on at least one side (kinematic
// counts). A collider switched off while touching reports OnTriggerExit after the
// next step; switched on again while overlapping, it reports a fresh enter. A
// destroyed collider's pairs are dropped without events. Events reach every
// component of each collider's object, and of its body's object when that is a
// different one; inactive objects and destroyed components get none.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node_pool.h"
#include "engine/core/object.h"
#include "engine/physics/collision.h"
#include "engine/physics/shape.h"

namespace hw {

class Collider;
class Component;
class Rigidbody;
class Transform;
class World;

class PhysicsWorld {
 public:
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr int kMaxSweepSteps = 64;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics world of w, made (and hooked into w's fixed step) on first use.
  static PhysicsWorld& Of(World& w);

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersCollide(int a, int b) const;

  // One physics step of dt seconds (the hook passes the fixed step).
  void Step(float dt);

  // Colliders touching the sphere, in a stable order (lowest X first, then id).
  int OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask, bool includeTriggers,
                    Collider** results, int capacity);
  void OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask, bool includeTriggers,
                     std::vector<Collider*>& out);

  std::size_t ColliderCount() const { return liveColliders_; }
  std::size_t PairCount() const { return pairs_.size(); }
  // How many static colliders were posed since the world began (for tests and benchmarks).
  std::uint64_t StaticPoseCount() const { return staticPoses_; }

  // Used by the components.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c, bool reportExits);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  void ShapeChanged(Collider* c);

 private:
  struct Entry {
    Collider* collider = nullptr;  // nullptr: free slot
    std::int32_t id = 0;
    Rigidbody* body = nullptr;
    Shape shape;
    Bounds bounds;
    float minX = 0, maxX = 0;
    int layer = 0;
    bool trigger = false;
    bool active = false;   // usable this step
    bool isStatic = false; // no body: posed on change, kept in the static index
    bool dirty = false;    // static that must be posed again
    bool indexed = false;  // in staticOrder_ or wideStatics_
    bool wide = false;     // too long along X for the sorted index (floors, ceilings)
    float keyMinX = 0;     // the minX it is filed under in the index
    const Transform* owner = nullptr;  // watched transform (statics)
    int nextOnOwner = -1;              // next static slot on the same transform
  };
  struct PairKey {
    std::int32_t a = 0, b = 0;  // instance ids, a < b
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
  };
  struct Pair {
    PairKey key;
    Ref<Collider> a, b;  // a has the lower id
    bool trigger = false;
  };
  enum class EventKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind = EventKind::TriggerEnter;
    Ref<Collider> a, b;
    Vec3 point{};
    Vec3 normal{};      // from a towards b
    float depth = 0;
    Vec3 velocityA{}, velocityB{};
  };
  struct Candidate {
    PairKey key;
    int ea = 0, eb = 0;  // entry slots, ea has the lower id
    bool swept = false;  // met only during a continuous body's sweep
  };

  void Attach(World& w);
  static void OnTransformMoved(Transform* root);
  void MarkSubtreeDirty(Transform* root);
  void MarkDirty(int slot);
  void Classify(int slot);
  void Watch(int slot);
  void Unwatch(int slot);
  void IndexStatic(int slot);
  void UnindexStatic(int slot);
  void ReclassifyIfBodiesChanged();
  void UpdateStatics();
  void RefreshBodyEntries();
  void RefreshEntry(Entry& e);
  bool RefreshStaticFlags(Entry& e);
  void SortBodies();
  // Static slots whose boxes meet q (statics that are gone are dropped on the way).
  void QueryStatics(const Bounds& q, std::vector<int>& out);
  void IntegrateBodies(float dt);
  void SweepBody(Rigidbody* b, Vec3 from, Vec3 to);
  bool PairAllowed(const Entry& x, const Entry& y) const;
  void FindCandidates();
  void ResolveAndCollect();
  void PushOut(Rigidbody* body, Vec3 delta);
  void Dispatch();
  void DeliverTo(GameObject* go, Rigidbody* body, const Event& ev, Collider* self, Collider* other);
  void DropPairsOf(std::int32_t id, bool reportExits);

  World* world_ = nullptr;
  int hookId_ = 0;
  std::array<std::uint32_t, 32> layerMatrix_{};  // bit b of row a: a and b collide
  bool layerMatrixReady_ = false;

  std::vector<Entry> entries_;
  std::vector<int> freeSlots_;
  std::vector<int> bodyOrder_;    // slots of body colliders, sorted by (minX, id) each step
  bool bodyOrderDirty_ = false;
  std::vector<int> staticOrder_;  // indexed static slots sorted by (keyMinX, id)
  std::vector<int> wideStatics_;  // statics longer than kWideX, tested one by one
  float staticMaxWidth_ = 0;      // widest X extent in staticOrder_ (only grows)
  std::vector<int> dirtyStatics_;
  std::vector<int> queryHits_;
  std::vector<Transform*> moveStack_;
  // First slot per watched transform. Its nodes come from a pool that keeps the ones
  // freed, so colliders switched off and on again in play allocate nothing.
  using WatchAllocator = NodePoolAllocator<std::pair<const Transform* const, int>>;
  using WatchMap = std::unordered_map<const Transform*, int, std::hash<const Transform*>,
                                      std::equal_to<const Transform*>, WatchAllocator>;
  NodePool watchNodes_;
  WatchMap staticsOnTransform_ = WatchMap(0, WatchMap::hasher(), WatchMap::key_equal(), WatchAllocator(&watchNodes_));
  std::uint64_t staticPoses_ = 0;
  std::size_t liveColliders_ = 0;
  unsigned bodyVersion_ = 0, entriesBodyVersion_ = ~0u;
  static constexpr float kWideX = 40.0f;

  std::vector<Rigidbody*> bodies_;  // sorted by instance id

  std::vector<Pair> pairs_;       // touching after the last step, sorted by key
  std::vector<Pair> nextPairs_;
  std::vector<Candidate> candidates_;
  std::vector<int> active_;       // sweep scratch
  std::vector<Collider*> overlapHits_;
  std::vector<Candidate> swept_;  // trigger pairs met during a continuous body's sweep
  std::vector<int> sweepOwn_, sweepOthers_;
  std::vector<Event> events_;
  std::vector<Event> enters_;
  std::vector<Event> pendingExits_;  // from colliders switched off between steps
  std::vector<Component*> scratch_;
  bool dispatching_ = false;
};

}  // namespace hw
