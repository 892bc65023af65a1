#pragma once
// Behaviour attached to a game object. Override the callbacks you need; the
// world calls only the per-frame ones a type actually overrides.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace hw {

class GameObject;
class Transform;
class Collider;
struct Collision;
class World;

// Where a component is in its life. The world moves it along these transitions
// only (nothing else writes the state):
//
//   Created  --Awake-->     Awake      (first time its object is active in the hierarchy)
//   Awake    --OnEnable-->  Enabled    (enabled and active; Start is queued)
//   Enabled  --OnDisable--> Awake      (Start stays pending until enabled again)
//   Enabled  --Start-->     Running    (before its first Update)
//   Running  --OnDisable--> Disabled
//   Disabled --OnEnable-->  Running
//   any      --OnDestroy--> Removed    (OnDisable first when enabled; OnDestroy only
//                                       when Awake ran; a discarded build skips both)
//
// Per-frame callbacks run in Running only. Removed is final: the component is out
// of the world's lists and deleted at the next compaction. Destroy() only asks
// for removal (Object::IsDestroyRequested); the state changes at the end of the frame.
enum class Lifecycle : unsigned char { Created, Awake, Enabled, Running, Disabled, Removed };

// Which per-frame callbacks a component type overrides.
enum CallbackMask : unsigned {
  kCallsUpdate = 1u << 0,
  kCallsFixedUpdate = 1u << 1,
  kCallsLateUpdate = 1u << 2,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool value);
  bool isActiveAndEnabled() const;

  // The registered type name ("PlayerController"); empty for unregistered types.
  const std::string& TypeName() const { return typeName_; }

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Called on every component of a copy that a pool makes ahead of use (see
  // TemplatePool::Prewarm): build now what the first use would build, so using the
  // copy in play allocates nothing. Nothing by default.
  virtual void OnPrewarm() {}
  // Called on every component of a kept copy when it is taken for a new use (see
  // engine/scene/reusable_copy.h), in the order its components were built, while
  // the copy is still hidden: put back the state a new copy starts with that the
  // copy's poses, active and enabled flags do not hold (counters, windows, colours
  // changed in play), and draw from the run's random stream what a new copy's
  // construction draws, so a run plays out as with new copies. Nothing by default.
  virtual void OnReuse() {}
  // Contacts (dispatched after each physics step).
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  // Routines (see routine.h).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);  // clears the handle
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Delayed call on game time; cancelled with the component. A name lets it be cancelled.
  void Invoke(std::function<void()> fn, float delaySeconds, std::string name = {});
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Lookups on the owning object (see GameObject for the templates).
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;

 protected:
  friend class World;
  friend class GameObject;

  bool awakeCalled() const { return state_ != Lifecycle::Created; }
  bool started() const { return state_ == Lifecycle::Running || state_ == Lifecycle::Disabled; }
  // OnEnable ran without a matching OnDisable.
  bool enabledCalled() const { return state_ == Lifecycle::Enabled || state_ == Lifecycle::Running; }

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;  // the flag as set; the world turns it into OnEnable/OnDisable
  Lifecycle state_ = Lifecycle::Created;
  bool startQueued_ = false;  // in the world's start queue (bookkeeping of the queue, not a state)
  unsigned callbacks_ = 0;
  std::string typeName_;

 public:
  Lifecycle lifecycle() const { return state_; }
  bool removedFromWorld() const { return state_ == Lifecycle::Removed; }
  void SetTypeName(std::string n) { typeName_ = std::move(n); }
};

// Works out at compile time which per-frame callbacks T overrides.
template <typename T>
constexpr unsigned CallbackMaskOf() {
  unsigned m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallsUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCallsFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCallsLateUpdate;
  return m;
}

}  // namespace hw
