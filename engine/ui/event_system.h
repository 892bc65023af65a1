#pragma once
// Routes the pointer to the UI. Each frame it hit-tests the pointer against
// the raycast targets of every canvas, topmost first (overlay canvases over
// camera ones, higher sorting order first, later siblings over earlier ones),
// skipping subtrees whose canvas groups do not block raycasts. It then sends
// enter/exit, down, up, click and drag to the components of the hit object and
// its parents that implement the pointer interfaces.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_walk.h"

namespace hw {

class EventSystem : public Component {
 public:
  // The enabled event system, or nullptr.
  static EventSystem* current();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Whether the pointer is over a UI element that takes the pointer now (the
  // game asks this so a click on a button does not also start the craft).
  bool IsPointerOverGameObject();
  // The topmost object hit at a screen point (pixels, bottom-left origin), or nullptr.
  GameObject* RaycastTop(Vec2 screenPoint);
  // The pointer in UI screen space (the input's y-down window pixels flipped).
  static Vec2 PointerScreenPosition();

  GameObject* hoveredObject() const { return hovered_.Get(); }

 private:
  void UpdateHover(GameObject* hit, PointerEventData& e);

  Ref<GameObject> hovered_;
  Ref<GameObject> pressTarget_;
  Ref<GameObject> clickTarget_;
  Ref<GameObject> dragTarget_;
  Vec2 pressPosition_{};
  Vec2 lastPosition_{};
  bool hasLast_ = false;
  std::vector<UiElement> scratch_;
  std::vector<GameObject*> oldChain_, newChain_;
};

}  // namespace hw
