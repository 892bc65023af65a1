/*
 * Builds each tween from a getter and a setter lambda over one component value and hands both to
 * Tweens::To, with the component as target. The lambdas capture the raw pointer, so they depend on
 * that target to end the tween once the component is destroyed.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace hw {

Tween DOFade(CanvasGroup* group, float endAlpha, float duration) {
  if (!group) return {};
  return Tweens::To(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, endAlpha,
                    duration);
}

Tween DOAnchorPos(RectTransformUI* rect, Vec2 end, float duration) {
  if (!rect) return {};
  // No start value is passed in; the getter is the tween's only source for the current position.
  return Tweens::To(rect, [rect] { return rect->anchoredPosition; }, [rect](Vec2 p) { rect->anchoredPosition = p; },
                    end, duration);
}

Tween DOSizeDelta(RectTransformUI* rect, Vec2 end, float duration) {
  if (!rect) return {};
  return Tweens::To(rect, [rect] { return rect->sizeDelta; }, [rect](Vec2 s) { rect->sizeDelta = s; }, end,
                    duration);
}

Tween DOColor(Graphic* graphic, Color end, float duration) {
  if (!graphic) return {};
  return Tweens::To(graphic, [graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; }, end,
                    duration);
}

// Touches color.a alone, while DOColor writes all of the colour, alpha included. Run together on
// one graphic, the two would compete over alpha.
Tween DOFade(Graphic* graphic, float endAlpha, float duration) {
  if (!graphic) return {};
  return Tweens::To(graphic, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; },
                    endAlpha, duration);
}

Tween DOFillAmount(UIImage* image, float end, float duration) {
  if (!image) return {};
  // The end value goes on as given; nothing here limits its range.
  return Tweens::To(image, [image] { return image->fillAmount; }, [image](float f) { image->fillAmount = f; }, end,
                    duration);
}

Tween DOValue(Slider* slider, float end, float duration) {
  if (!slider) return {};
  return Tweens::To(slider, [slider] { return slider->value(); }, [slider](float v) { slider->set_value(v); }, end,
                    duration);
}

}  // namespace hw
