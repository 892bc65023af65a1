#pragma once
// Fades and gates a whole subtree: alpha multiplies down through nested groups,
// interactable false makes every selectable below ignore the pointer, and
// blocksRaycasts false lets the pointer through to whatever lies beneath.
#include "engine/core/component.h"

namespace hw {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Stops the walk: groups above this one do not apply.
  bool ignoreParentGroups = false;
};

// What the enabled groups on an object and its parents add up to.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState EffectiveGroupState(const GameObject* go);

}  // namespace hw
