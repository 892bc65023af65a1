#pragma once
// A trigger volume along the track that wakes parts of the level as the craft
// comes near. At start it gathers the tween animations and particle systems of
// two groups of objects (and all their descendants, inactive ones included),
// pauses every gathered tween (and keeps it alive after it completes) and
// silences the first group's particles. When the craft (tag "Player") enters:
// the first group's active tweens play and its particles start; the second
// group's active tweens are killed and its particles stop. Each entry repeats this.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hw {

class Collider;
class GameObject;
class ParticleSystem;
class TweenAnimation;

class ProximityTweenTrigger : public Component {
 public:
  std::vector<Ref<GameObject>> activeObjects;    // come alive on entry
  std::vector<Ref<GameObject>> deactiveObjects;  // are stopped on entry
  // Filled at start (appended after entries set in the scene).
  std::vector<Ref<TweenAnimation>> activeTweens;
  std::vector<Ref<TweenAnimation>> deactiveTweens;
  std::vector<Ref<ParticleSystem>> activeParticles;
  std::vector<Ref<ParticleSystem>> deactiveParticles;

  void Start() override;
  void OnTriggerEnter(Collider* other) override;

  static void AddComponentsFromList(const std::vector<Ref<GameObject>>& objects,
                                    std::vector<Ref<TweenAnimation>>& tweenList,
                                    std::vector<Ref<ParticleSystem>>& particleList);
  static void AddComponentsRecursively(GameObject* obj, std::vector<Ref<TweenAnimation>>& tweenList,
                                       std::vector<Ref<ParticleSystem>>& particleList);
  // The entry of the craft (what OnTriggerEnter runs for an object tagged "Player").
  void Fire();
};

}  // namespace hw
