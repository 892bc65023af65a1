#pragma once
// Entrance animation of a panel (see ShowAnimatorBase): the root pops slightly
// past its size, to 1.01, and settles there.
#include "game/ui/show_animator_base.h"

namespace hw {

class UIShowAnimator : public ShowAnimatorBase {
 protected:
  float RootEndScale() const override { return 1.01f; }
  Tween BuildFade(CanvasGroup* cg, float to, float duration, Ease ease) override {
    return PlainFade(cg, to, duration, ease);
  }
  Tween BuildSlide(RectTransformUI* rt, Vec2 to, float duration, Ease ease) override {
    return PlainSlide(rt, to, duration, ease);
  }
};

}  // namespace hw
