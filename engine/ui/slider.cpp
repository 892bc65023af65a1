/*
 * Keeps a slider's value, its visuals and its listeners in step. Pointer events become a 0 to 1
 * position along the track in SetFromPointer, which ends in Set, as do the public setters. Set
 * clamps and stores the value, moves the anchors, then notifies.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace hw {

float Slider::ClampValue(float v) const {
  float lo = minValue, hi = maxValue;
  if (lo > hi) std::swap(lo, hi);
  // NaN and both infinities become the lower bound.
  if (!std::isfinite(v)) v = lo;
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// Clamped again on reading because the public range fields can change after the value was stored.
float Slider::value() const { return ClampValue(value_); }

float Slider::normalizedValue() const {
  // An empty range has no width to divide by, so the position is 0.
  if (minValue == maxValue) return 0.0f;
  return InverseLerp(minValue, maxValue, value());
}

void Slider::set_normalizedValue(float n) { set_value(LerpUnclamped(minValue, maxValue, Clamp01(n))); }

void Slider::Set(float v, bool notify) {
  float nv = ClampValue(v);
  // Read before the store and compared after clamping: with whole numbers, going from 3.1 to 3.4
  // is 3 both times and notifies nobody. Listeners run last, so they see the new value and
  // anchors.
  float old = value();
  value_ = nv;
  UpdateVisuals();
  if (notify && nv != old) onValueChanged.Invoke(nv);
}

void Slider::Awake() {
  Selectable::Awake();
  value_ = ClampValue(value_);
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  int axis = vertical ? 1 : 0;
  auto setAxis = [axis](Vec2& v, float x) { (axis ? v.y : v.x) = x; };
  if (RectTransformUI* f = fillRect.Get()) {
    Vec2 mn{0, 0}, mx{1, 1};
    // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
    if (reverse) setAxis(mn, 1.0f - n);
    else setAxis(mx, n);
    // The cross axis keeps whatever the designer set.
    if (axis) {
      f->anchorMin.y = mn.y;
      f->anchorMax.y = mx.y;
    } else {
      f->anchorMin.x = mn.x;
      f->anchorMax.x = mx.x;
    }
  }
  if (RectTransformUI* h = handleRect.Get()) {
    float at = reverse ? 1.0f - n : n;
    if (axis) h->anchorMin.y = h->anchorMax.y = at;
    else h->anchorMin.x = h->anchorMax.x = at;
  }
}

void Slider::SetFromPointer(Vec2 screen) {
  // The track is the area the fill (else the handle) moves in: its parent's rectangle.
  RectTransformUI* track = nullptr;
  RectTransformUI* moving = fillRect.Get() ? fillRect.Get() : handleRect.Get();
  if (moving && moving->transform()->parent())
    track = moving->transform()->parent()->gameObject()->GetComponent<RectTransformUI>();
  // Without a usable parent rectangle the slider's own serves as the track.
  if (!track) track = GetComponent<RectTransformUI>();
  if (!track) return;
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(track, screen, nullptr, &local)) return;
  UiRect r = track->rect();
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  float len = vertical ? r.height : r.width;
  if (len <= 0) return;
  // Subtracting the rectangle's origin matters because it need not be 0: with x = -100, width 200
  // and local x = 50, n is 0.75, or 0.25 when reversed.
  float n = vertical ? (local.y - r.y) / len : (local.x - r.x) / len;
  n = Clamp01(n);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1.0f - n;
  set_normalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (!IsInteractable()) return;
  // A drag beyond the track's end holds the value at that end, since the position is clamped.
  SetFromPointer(e.position);
}

}  // namespace hw
