#pragma once
// Ready-made tweens for UI components, each with the component as its target:
// destroying the component ends the tween quietly at the next update, and
// Tweens::Kill(component) stops it.
//
//   DOFade(group, 1.0f, 0.25f).SetUpdate(true);        // a canvas group's alpha
//   DOAnchorPos(rect, {0, -40}, 0.3f).SetEase(Ease::OutBack);
//   DOSizeDelta(rect, {200, 80}, 0.3f);
//   DOColor(image, {0, 1, 0, 1}, 0.5f).SetLoops(3, LoopType::Yoyo);
//   DOFade(label, 0.0f, 0.2f);                         // a graphic's alpha; red, green and blue untouched
//   DOFillAmount(image, 0.75f, 0.5f);  DOValue(slider, 0.4f, 0.5f);
//
// A null component gives an empty handle (inactive; its setters do nothing).
#include "engine/core/math.h"
#include "engine/tween/tweens.h"

namespace hw {

class CanvasGroup;
class Graphic;
class RectTransformUI;
class Slider;
class UIImage;

Tween DOFade(CanvasGroup* group, float endAlpha, float duration);
Tween DOAnchorPos(RectTransformUI* rect, Vec2 end, float duration);
Tween DOSizeDelta(RectTransformUI* rect, Vec2 end, float duration);
// The designer colour (not the transition tint).
Tween DOColor(Graphic* graphic, Color end, float duration);
// Only the alpha of the designer colour moves; the other channels are left as they are.
Tween DOFade(Graphic* graphic, float endAlpha, float duration);
Tween DOFillAmount(UIImage* image, float end, float duration);
// Through Slider::set_value, so onValueChanged hears every step.
Tween DOValue(Slider* slider, float end, float duration);

}  // namespace hw
