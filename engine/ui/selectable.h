#pragma once
// Base of buttons and sliders: the interactable flag, hover/press tracking and
// a colour tint over a target graphic for the normal, highlighted, pressed and
// disabled states. Canvas groups above with interactable false switch it off.
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace hw {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // seconds of real time
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  bool interactable = true;
  bool colorTransition = true;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // the graphic on the same object when empty

  // Own flag and every canvas group above.
  bool IsInteractable() const;
  SelectionState CurrentState() const;
  bool IsHovered() const { return hovered_; }
  bool IsPressed() const { return pressed_; }

  void Awake() override;
  void OnDisable() override;
  void Update() override;

  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 protected:
  // Sets the tint at once (used when enabling, and by tests through Update).
  void ApplyTint(bool instant);

 private:
  bool hovered_ = false;
  bool pressed_ = false;
  Color current_{1, 1, 1, 1};
  bool tintStarted_ = false;
};

}  // namespace hw
