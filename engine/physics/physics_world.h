#pragma once
// The per-world physics state: registered colliders and bodies, the contact pairs
// of the last step and the settings (gravity, layer matrix). It lives as a World
// extension and steps from the FixedStep hook, after FixedUpdate:
//   1. bodies integrate (sorted by instance id), fast continuous bodies are swept;
//   2. collider shapes are posed and sorted by their lowest X (static colliders far
//      from every body only every few steps, see RefreshEntries);
//   3. a sweep along X pairs colliders whose boxes overlap, exact tests follow;
//   4. solid contacts push dynamic bodies out and remove their approach speed;
//   5. the pair set is compared with the last step's and the events dispatched.
//
// Trigger and collision events need a body on at least one side (kinematic
// counts). A collider switched off while touching reports OnTriggerExit after the
// next step; switched on again while overlapping, it reports a fresh enter. A
// destroyed collider's pairs are dropped without events. Events reach every
// component of each collider's object, and of its body's object when that is a
// different one; inactive objects and destroyed components get none.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collision.h"
#include "engine/physics/shape.h"

namespace hw {

class Collider;
class Component;
class Rigidbody;
class World;

class PhysicsWorld {
 public:
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr int kMaxSweepSteps = 64;

  PhysicsWorld() = default;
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

  // Used by the components.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c, bool reportExits);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);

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
    bool active = false;  // usable this step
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
  // Poses the colliders for a step or a query. Static colliders (no body) last
  // seen farther than kFarX along X from every body and from the queried span
  // [focusLo, focusHi] cannot touch anything there: they are posed on every
  // kFarEvery-th call only (in turn), so a long level does not pay for what lies
  // far behind or ahead of the craft. One moved from far away onto a body or into
  // a query is met within kFarEvery steps or queries.
  void RefreshEntries(float focusLo, float focusHi);
  void RefreshEntry(Entry& e);
  void SortEntries();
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
  std::vector<int> order_;  // live entry slots sorted by (minX, id)
  bool orderDirty_ = false;
  std::size_t liveColliders_ = 0;
  static constexpr float kFarX = 25.0f;
  static constexpr unsigned kFarEvery = 8;
  unsigned refreshRound_ = 0;
  unsigned bodyVersion_ = 0, entriesBodyVersion_ = ~0u;

  std::vector<Rigidbody*> bodies_;  // sorted by instance id

  std::vector<Pair> pairs_;       // touching after the last step, sorted by key
  std::vector<Pair> nextPairs_;
  std::vector<Candidate> candidates_;
  std::vector<int> active_;       // sweep scratch
  std::vector<Candidate> swept_;  // trigger pairs met during a continuous body's sweep
  std::vector<int> sweepOwn_, sweepOthers_;
  std::vector<Event> events_;
  std::vector<Event> enters_;
  std::vector<Event> pendingExits_;  // from colliders switched off between steps
  std::vector<Component*> scratch_;
  bool dispatching_ = false;
};

}  // namespace hw
