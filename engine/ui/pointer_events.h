#pragma once
// Pointer notifications the EventSystem sends to components on the object
// under the pointer (and its parents). A component opts in by inheriting the
// small interfaces it needs.
#include "engine/core/math.h"

namespace hw {

class GameObject;

struct PointerEventData {
  Vec2 position;       // screen pixels, bottom-left origin, y up
  Vec2 delta;          // movement since the last frame
  Vec2 pressPosition;  // where the button went down
  GameObject* pointerEnter = nullptr;  // topmost object under the pointer
  GameObject* pointerPress = nullptr;  // object that took the press
  bool dragging = false;
};

struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

// The mouse cursor. Headless platforms ignore it.
class Cursor {
 public:
  static void SetDefault();
};

}  // namespace hw
