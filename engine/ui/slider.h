#pragma once
// A value between minValue and maxValue, shown by a fill rectangle and a handle
// whose anchors follow the value, and set by pressing or dragging along the
// slider. Setting value notifies onValueChanged (bound calls get the value);
// SetValueWithoutNotify does not.
#include "engine/scene/registry.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"

namespace hw {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler {
 public:
  Ref<RectTransformUI> fillRect;
  Ref<RectTransformUI> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  CallList onValueChanged;

  float value() const;
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void set_normalizedValue(float n);

  void Awake() override;
  void OnEnable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  // Lays the fill and handle out for the value and the direction (call it after
  // changing the direction).
  void UpdateVisuals();

 private:
  friend void RegisterUiTypes();
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(Vec2 screen);

  float value_ = 0.0f;  // as stored; read through value(), which clamps
};

}  // namespace hw
