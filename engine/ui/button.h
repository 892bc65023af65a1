#pragma once
// A clickable Selectable: onClick runs its scene-bound calls, then the
// listeners added in code, on a click that both pressed and released over it.
#include "engine/scene/registry.h"
#include "engine/ui/selectable.h"

namespace hw {

class Button : public Selectable, public IPointerClickHandler {
 public:
  CallList onClick;

  void OnPointerClick(const PointerEventData& e) override;
  // What a click does, for keyboard shortcuts and tests.
  void Press();
};

}  // namespace hw
