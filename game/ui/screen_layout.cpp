/*
 * Fits UI rectangles to the screen and the language by rewriting their anchors, pivots and
 * positions. SafeAreaFitter and PortraitLayout compare against the screen every frame and write
 * only on a change, while MirrorForRightToLeft acts on start, on enabling and on a language
 * change. The last two can work on the same elements: PortraitLayout writes designed places, then
 * asks the nearest mirror above it whether to mirror them.
 */
#include "game/ui/screen_layout.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/l10n/language_info.h"
#include "engine/l10n/localization.h"
#include "engine/platform/platform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace hw {

bool LanguageIsRightToLeft() { return l10n::Localization::Global().CurrentLanguage() == l10n::kArabic; }

void SafeAreaFitter::AnchorsFor(float w, float h, float left, float top, float right, float bottom, float margin,
                                Vec2& min, Vec2& max) {
  // A size of at least one pixel keeps the division below from dividing by zero.
  w = std::max(w, 1.0f);
  h = std::max(h, 1.0f);
  // The same top limit as for insets keeps the lower bound of the next clamp from passing its
  // upper bound.
  margin = std::clamp(margin, 0.0f, 0.45f);
  // An inset is never allowed to take more than 45 % of the screen on a side.
  auto side = [margin](float inset, float extent) { return std::clamp(inset / extent, margin, 0.45f); };
  // With margin 0.05 on a width of 2400, a left inset of 240 gives 0.1, and no right inset gives
  // the margin, so x runs from 0.1 to 0.95.
  min = {side(left, w), side(bottom, h)};
  max = {1.0f - side(right, w), 1.0f - side(top, h)};
}

void SafeAreaFitter::Fit() {
  auto* rt = GetComponent<RectTransformUI>();
  if (!rt) return;
  UiSystem& ui = UiSystem::Current();
  SafeAreaInsets in = CurrentDevice().safeArea;
  float k = ui.PixelsPerWindowUnit();
  Vec2 mn, mx;
  AnchorsFor(static_cast<float>(ui.ScreenWidth()), static_cast<float>(ui.ScreenHeight()), in.left * k, in.top * k,
             in.right * k, in.bottom * k, margin, mn, mx);
  if (rt->anchorMin != mn || rt->anchorMax != mx) {
    rt->anchorMin = mn;
    rt->anchorMax = mx;
  }
}

void MirrorForRightToLeft::Awake() {
  l10n::Localization::Global().LanguageChanged.Add(this, &MirrorForRightToLeft::OnLanguageChanged);
  listening_ = true;
}

void MirrorForRightToLeft::OnDestroy() {
  // Removes the listener only if Awake added it.
  if (listening_) l10n::Localization::Global().LanguageChanged.Remove(this, &MirrorForRightToLeft::OnLanguageChanged);
  listening_ = false;
}

void MirrorForRightToLeft::Apply() {
  // Flip toggles, so it runs only when language and layout disagree; otherwise a repeated Apply
  // would undo the mirroring.
  if (LanguageIsRightToLeft() != mirrored_) Flip();
}

void MirrorForRightToLeft::MirrorRect(RectTransformUI& r) {
  // Saved because the next line overwrites it while the right anchor still needs it. Anchors 0 to
  // 0.25, pivot 0 and x 20 become 0.75 to 1, pivot 1 and x -20.
  float minX = r.anchorMin.x;
  r.anchorMin.x = 1.0f - r.anchorMax.x;
  r.anchorMax.x = 1.0f - minX;
  r.pivot.x = 1.0f - r.pivot.x;
  r.anchoredPosition.x = -r.anchoredPosition.x;
}

namespace {

TextAnchor OtherSide(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
    case TextAnchor::UpperRight: return TextAnchor::UpperLeft;
    case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
    case TextAnchor::MiddleRight: return TextAnchor::MiddleLeft;
    case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
    case TextAnchor::LowerRight: return TextAnchor::LowerLeft;
    default: return a;  // centred, and the natural ones that follow the text's own direction
  }
}

SliderDirection OtherSide(SliderDirection d) {
  if (d == SliderDirection::LeftToRight) return SliderDirection::RightToLeft;
  if (d == SliderDirection::RightToLeft) return SliderDirection::LeftToRight;
  return d;
}

}  // namespace

void MirrorForRightToLeft::Flip() {
  mirrored_ = !mirrored_;
  std::vector<RectTransformUI*> rects;
  gameObject()->GetComponentsInChildren(rects, true);
  auto* own = GetComponent<RectTransformUI>();
  // The root's own rectangle keeps its place; only the elements under it are mirrored.
  for (RectTransformUI* r : rects)
    if (r != own) MirrorRect(*r);
  std::vector<Text*> texts;
  gameObject()->GetComponentsInChildren(texts, true);
  for (Text* t : texts) t->alignment = OtherSide(t->alignment);
  std::vector<Slider*> sliders;
  gameObject()->GetComponentsInChildren(sliders, true);
  for (Slider* s : sliders) {
    s->direction = OtherSide(s->direction);
    s->UpdateVisuals();
  }
}

void PortraitLayout::Awake() {
  landscape_.clear();
  for (const PortraitPlace& p : places) {
    PortraitPlace l;
    // A place with an empty target is still stored, which keeps both lists in step, and Place
    // skips it.
    l.target = p.target;
    if (RectTransformUI* r = p.target.Get()) {
      l.anchorMin = r->anchorMin;
      l.anchorMax = r->anchorMax;
      l.pivot = r->pivot;
      l.anchoredPosition = r->anchoredPosition;
      l.sizeDelta = r->sizeDelta;
    }
    landscape_.push_back(l);
  }
  captured_ = true;
}

void PortraitLayout::Fit() {
  // Before Awake has recorded the landscape places there would be nothing to return to.
  if (!captured_) return;
  UiSystem& ui = UiSystem::Current();
  // With 0.9, a 1080 x 1920 screen is portrait (1080 < 1728) and a 1920 x 1080 one is not (1920 >
  // 972).
  bool portrait = static_cast<float>(ui.ScreenWidth()) < switchAspect * static_cast<float>(ui.ScreenHeight());
  if (portrait != portrait_) Place(portrait);
}

void PortraitLayout::Place(bool portrait) {
  portrait_ = portrait;
  // The places are the designed ones; a mirrored panel gets their mirror image.
  MirrorForRightToLeft* mirror = nullptr;
  // The search starts at this object itself and stops at the nearest mirror on the way up.
  for (Transform* t = transform(); t && !mirror; t = t->parent())
    mirror = t->gameObject()->GetComponent<MirrorForRightToLeft>();
  bool mirrored = mirror && mirror->Mirrored();
  const std::vector<PortraitPlace>& use = portrait ? places : landscape_;
  for (const PortraitPlace& p : use) {
    RectTransformUI* r = p.target.Get();
    if (!r) continue;
    r->anchorMin = p.anchorMin;
    r->anchorMax = p.anchorMax;
    r->pivot = p.pivot;
    r->anchoredPosition = p.anchoredPosition;
    r->sizeDelta = p.sizeDelta;
    // The lines above have just written the unmirrored design, so one mirroring brings the element
    // back in step with the panel. Without it, the next Flip would leave this element reversed
    // against its neighbours.
    if (mirrored) MirrorForRightToLeft::MirrorRect(*r);
  }
}

}  // namespace hw
