#pragma once
// The entrance animation of a panel: the root pops in while it fades in, then
// the items follow one after another. UIShowAnimator and UIAnim::UIShowAnimator
// share this and differ in the root's end scale and in how the fades and slides
// are built.
//
// The exit (PlayHide): the root shrinks back to its start scale while it fades
// out, on real time, and takes no clicks from its start; then `done` runs (the
// caller switches the panel off there). With reduce motion it only fades. A Play
// before the exit ends drops the exit and its `done`; so does switching it off.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_rect.h"

namespace hw {

class ShowAnimatorBase : public Component {
 public:
  Ref<RectTransformUI> root;
  Ref<CanvasGroup> canvasGroup;
  bool playOnEnable = true;
  bool ignoreTimeScale = true;

  Vec3 rootStartScale{0.85f, 0.85f, 0.85f};
  float rootScaleDuration = 0.35f;
  Ease rootScaleEase = Ease::OutBack;
  float rootFadeDuration = 0.3f;
  Ease rootFadeEase = Ease::OutQuad;

  std::vector<Ref<RectTransformUI>> items;
  float itemStagger = 0.06f;
  float itemAnimDuration = 0.28f;
  Ease itemEase = Ease::OutBack;
  bool itemUseScale = true;
  Vec3 itemStartScale{0.85f, 0.85f, 0.85f};
  bool itemUseSlide = false;
  Vec2 itemSlideOffset{0.0f, -40.0f};
  bool itemUseFade = true;

  float hideDuration = 0.18f;
  Ease hideEase = Ease::InQuad;

  Sequence runningSeq;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Play();
  void PlayHide(std::function<void()> done);
  bool Hiding() const { return hiding_; }
  void Kill();

  // When item i (counting empty entries) starts, in seconds from Play.
  float ItemStartTime(int index) const;

  // A panel that carries a show animator (on itself or a child) opens and closes
  // with it: shown, it is switched on (or, while it closes, opened again); hidden,
  // it closes with the exit and is switched off at its end. Without an animator it
  // is switched on and off at once. A closing panel counts as not shown.
  static void SetPanelShown(GameObject* panel, bool shown);
  static bool PanelShown(const GameObject* panel);

 protected:
  virtual float RootEndScale() const = 0;
  virtual Tween BuildFade(CanvasGroup* cg, float to, float duration, Ease ease) = 0;
  virtual Tween BuildSlide(RectTransformUI* rt, Vec2 to, float duration, Ease ease) = 0;

  // The plain forms used by UIShowAnimator.
  static Tween PlainFade(CanvasGroup* cg, float to, float duration, Ease ease);
  static Tween PlainSlide(RectTransformUI* rt, Vec2 to, float duration, Ease ease);

 private:
  void FillMissingReferences();
  bool hiding_ = false;
};

}  // namespace hw
