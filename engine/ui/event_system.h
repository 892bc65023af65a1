#pragma once
// Routes the pointer to the UI. It hit-tests the pointer against the raycast
// targets of every canvas, topmost first (overlay canvases over camera ones,
// higher sorting order first, later siblings over earlier ones), skipping
// subtrees whose canvas groups do not block raycasts. It then sends
// enter/exit, down, up, click and drag to the components of the hit object and
// its parents that implement the pointer interfaces.
//
// The hit test runs when something could change its answer: the pointer moved,
// a button went down or up, the screen was resized, or a graphic was shown or
// hidden. A frame with a still pointer over an unchanged UI costs nothing,
// whatever the size of the UI; the one thing it does not notice at once is an
// element sliding under a still pointer (hover follows at the next move; a
// press always tests again, so clicks land where they are).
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
  // The hit test's list of graphics starts with room for a busy screen's (256), so
  // showing popups in play allocates nothing.
  EventSystem() { scratch_.reserve(256); }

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
  // How many frames hit-tested the pointer (for tests and benchmarks).
  int HitTestFrames() const { return hitTestFrames_; }

 private:
  void UpdateHover(GameObject* hit, PointerEventData& e);

  Ref<GameObject> hovered_;
  unsigned seenGraphics_ = 0, seenScreen_ = 0;
  int hitTestFrames_ = 0;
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
