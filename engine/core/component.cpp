/*
 * Forwards a component's calls to its owning object or to World::Current(), which keeps the
 * routines and delayed calls and hears of enable changes. The only component state written here is
 * the enabled flag. With no owner or no current world, the calls do nothing or answer null, false,
 * an empty handle or a fallback text.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace hw {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  // Static because a reference is returned, which must outlive the call.
  static const std::string empty;
  return gameObject_ ? gameObject_->name() : empty;
}

const std::string& Component::tag() const {
  static const std::string untagged = "Untagged";
  return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view t) const { return tag() == t; }

void Component::set_enabled(bool value) {
  if (enabled_ == value) return;
  // Written before the world is told, so whatever runs in response reads the new value.
  enabled_ = value;
  if (World* w = World::Current()) w->OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !removedFromWorld();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  World* w = World::Current();
  if (!w) return {};
  // A routine cannot start on an inactive object.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return {};
  return w->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (World* w = World::Current()) w->Routines().Stop(handle);
  // Cleared even when there is no world to stop the routine.
  handle = {};
}

void Component::StopAllRoutines() {
  if (World* w = World::Current()) w->Routines().StopAll(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  World* w = World::Current();
  return w && handle && w->Routines().IsRunning(handle);
}

void Component::Invoke(std::function<void()> fn, float delaySeconds, std::string name) {
  if (World* w = World::Current()) w->AddInvoke(this, std::move(fn), delaySeconds, std::move(name));
}

void Component::CancelInvoke(std::string_view name) {
  if (World* w = World::Current()) w->CancelInvokes(this, name, false);
}

void Component::CancelInvoke() {
  // The true flag sets this apart from CancelInvoke(""), which passes an equally empty name with
  // false.
  if (World* w = World::Current()) w->CancelInvokes(this, {}, true);
}

bool Component::IsInvoking(std::string_view name) const {
  World* w = World::Current();
  return w && w->HasInvoke(this, name);
}

}  // namespace hw
