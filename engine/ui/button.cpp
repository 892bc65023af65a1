/*
 * Pointer clicks and Press run onClick only while active and interactable.
 */
#include "engine/ui/button.h"

namespace hw {

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace hw
