/*
 * Gathers tweens and particle systems from two object trees once at start, then switches both
 * groups each time the tagged object enters the trigger. The gathered lists are the only link
 * between the two stages, so objects added under the trees later are not picked up.
 */
#include "game/effects/proximity_tween_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene_render/particle_system.h"
#include "game/core/tags.h"
#include "game/effects/tween_animation.h"

namespace hw {

void ProximityTweenTrigger::AddComponentsRecursively(GameObject* obj, std::vector<Ref<TweenAnimation>>& tweenList,
                                                     std::vector<Ref<ParticleSystem>>& particleList) {
  if (!obj) return;
  if (TweenAnimation* t = obj->GetComponent<TweenAnimation>()) {
    t->DOPause();
    // A tween that has completed must still exist for DOPlay on a later entry.
    t->SetAutoKill(false);
    tweenList.emplace_back(t);
  }
  if (ParticleSystem* ps = obj->GetComponent<ParticleSystem>()) particleList.emplace_back(ps);
  // Children are visited even when the parent has neither component. An object listed together
  // with its ancestor is gathered twice.
  for (Transform* child : obj->transform()->children())
    AddComponentsRecursively(child->gameObject(), tweenList, particleList);
}

void ProximityTweenTrigger::AddComponentsFromList(const std::vector<Ref<GameObject>>& objects,
                                                  std::vector<Ref<TweenAnimation>>& tweenList,
                                                  std::vector<Ref<ParticleSystem>>& particleList) {
  for (const auto& o : objects) AddComponentsRecursively(o.Get(), tweenList, particleList);
}

void ProximityTweenTrigger::Start() {
  AddComponentsFromList(activeObjects, activeTweens, activeParticles);
  AddComponentsFromList(deactiveObjects, deactiveTweens, deactiveParticles);
  // Needs the lists filled above. The second group's particles are left alone until an entry.
  for (auto& p : activeParticles)
    if (ParticleSystem* ps = p.Get()) ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
}

void ProximityTweenTrigger::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag(tags::kPlayer)) return;
  Fire();
}

void ProximityTweenTrigger::Fire() {
  for (auto& t : activeTweens)
    if (TweenAnimation* a = t.Get(); a && a->isActive) a->DOPlay();
  // Runs after the plays, so a tween in both groups ends up killed; the particle loops below keep
  // the same order.
  for (auto& t : deactiveTweens)
    if (TweenAnimation* a = t.Get(); a && a->isActive) a->DOKill();
  for (auto& p : activeParticles)
    if (ParticleSystem* ps = p.Get()) ps->Play(true);
  for (auto& p : deactiveParticles)
    if (ParticleSystem* ps = p.Get()) ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
}

}  // namespace hw
