#pragma once
// A clickable Selectable: onClick runs its scene-bound calls, then the
// listeners added in code, on a click that both pressed and released over it.
#include "engine/core/event.h"
#include "engine/scene/registry.h"
#include "engine/ui/selectable.h"

namespace hw {

class Button : public Selectable, public IPointerClickHandler {
 public:
  CallList onClick;

  void OnPointerClick(const PointerEventData& e) override;
  // What a click does, for keyboard shortcuts and tests.
  void Press();

  // Raised for every press of any button (per process), before its onClick runs:
  // feedback that every button shares (a sound, a punch) listens here.
  static Event<Button&>& Pressed();
};

}  // namespace hw
