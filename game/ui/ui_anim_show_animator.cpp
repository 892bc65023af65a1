/*
 * Builds the fade and slide tweens. Each reads its start value once, when built, so a group at
 * alpha 0.2 fades from 0.2 whatever happens before the tween plays. Each step looks its target up
 * again through a Ref and skips the write if that gives null.
 */
#include "game/ui/ui_anim_show_animator.h"

#include "engine/tween/tweens.h"

namespace hw::UIAnim {

Tween UIShowAnimator::FadeCanvasGroup(CanvasGroup* cg, float to, float duration, Ease ease) {
  const float from = cg ? cg->alpha : 0.0f;
  Ref<CanvasGroup> group = cg;
  return Tween::To([from] { return from; },
                   [group](float a) {
                     if (CanvasGroup* g = group.Get()) g->alpha = a;
                   },
                   to, duration)
      .SetEase(ease);
}

Tween UIShowAnimator::MoveAnchoredPosition(RectTransformUI* rt, Vec2 to, float duration, Ease ease) {
  const Vec2 from = rt ? rt->anchoredPosition : Vec2{0, 0};
  Ref<RectTransformUI> node = rt;
  return Tween::To([from] { return from; },
                   [node](Vec2 p) {
                     if (RectTransformUI* r = node.Get()) r->anchoredPosition = p;
                   },
                   to, duration)
      .SetEase(ease);
}

}  // namespace hw::UIAnim
