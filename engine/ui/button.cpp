/*
 * Pointer clicks go through Press, so an inactive or non-interactable button raises neither the
 * shared event nor onClick.
 */
#include "engine/ui/button.h"

namespace hw {

void Button::OnPointerClick(const PointerEventData&) { Press(); }

Event<Button&>& Button::Pressed() {
  static Event<Button&> pressed;
  return pressed;
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  Pressed().Invoke(*this);
  onClick.Invoke();
}

}  // namespace hw
