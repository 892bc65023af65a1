/*
 * Tracks hover and press from pointer events and fades the target graphic's tint to match. The
 * event methods only set flags; Update turns them into a state, and ApplyTint moves the tint
 * toward that state's colour.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

namespace hw {

bool Selectable::IsInteractable() const { return interactable && EffectiveGroupState(gameObject()).interactable; }

// The order is the priority: disabled hides a press, and a press hides hover.
SelectionState Selectable::CurrentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // Cleared before the tint is set, so the graphic goes straight to its normal or disabled colour.
  hovered_ = pressed_ = false;
  ApplyTint(true);
}

void Selectable::Update() { ApplyTint(false); }

void Selectable::ApplyTint(bool instant) {
  Graphic* g = targetGraphic.Get();
  if (!g || !colorTransition) return;
  Color goal;
  switch (CurrentState()) {
    case SelectionState::Normal: goal = colors.normalColor; break;
    case SelectionState::Highlighted: goal = colors.highlightedColor; break;
    case SelectionState::Pressed: goal = colors.pressedColor; break;
    case SelectionState::Disabled: goal = colors.disabledColor; break;
  }
  goal = goal * colors.colorMultiplier;
  if (instant || !tintStarted_ || colors.fadeDuration <= 0) {
    current_ = goal;
    tintStarted_ = true;
  } else {
    // At 60 frames a second and a fade of 0.1 s, t is about 0.17, so roughly a third of the way is
    // left after 0.1 s. A frame longer than the fade lands on the goal.
    float t = Clamp01(Time::unscaledDeltaTime() / colors.fadeDuration);
    // Ease toward the goal: a share of the remaining way per frame, by real time.
    current_ = Color::Lerp(current_, goal, t);
    Color d = current_ - goal;
    if (d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-8f) current_ = goal;
  }
  g->set_tint(current_);
}

void Selectable::OnPointerEnter(const PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(const PointerEventData&) {
  hovered_ = false;
  // Coming back with the button still held shows highlighted, not pressed, until the next press.
  pressed_ = false;
}
void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

}  // namespace hw
