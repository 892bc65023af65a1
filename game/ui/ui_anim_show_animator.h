#pragma once
// The UI animation module's show animator: the root ends at exactly 1, and the
// fades and slides capture their start value when they are built, so they do
// not depend on the element still existing when the timeline reaches them.
#include "game/ui/show_animator_base.h"

namespace hw::UIAnim {

class UIShowAnimator : public ShowAnimatorBase {
 public:
  // Tweens the group's alpha from its value now (0 without a group) to `to`.
  static Tween FadeCanvasGroup(CanvasGroup* cg, float to, float duration, Ease ease);
  // Tweens the anchored position from its value now (zero without a node) to `to`.
  static Tween MoveAnchoredPosition(RectTransformUI* rt, Vec2 to, float duration, Ease ease);

 protected:
  float RootEndScale() const override { return 1.0f; }
  Tween BuildFade(CanvasGroup* cg, float to, float duration, Ease ease) override {
    return FadeCanvasGroup(cg, to, duration, ease);
  }
  Tween BuildSlide(RectTransformUI* rt, Vec2 to, float duration, Ease ease) override {
    return MoveAnchoredPosition(rt, to, duration, ease);
  }
};

}  // namespace hw::UIAnim
