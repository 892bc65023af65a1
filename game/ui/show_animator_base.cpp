/*
 * Runs a panel's entrance and exit as one tween sequence at a time, held in runningSeq, while
 * hiding_ tells whether that sequence is the exit. Play and PlayHide both start with Kill, so a
 * new run replaces the one under way. SetPanelShown chooses between them from the panel's active
 * state and Hiding(). Subclasses supply the root's end scale and the fade and slide tweens.
 */
#include "game/ui/show_animator_base.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "game/core/assist_settings.h"

namespace hw {

void ShowAnimatorBase::FillMissingReferences() {
  if (!root) root = GetComponent<RectTransformUI>();
  if (!canvasGroup) {
    CanvasGroup* cg = GetComponent<CanvasGroup>();
    if (!cg) cg = gameObject()->AddComponent<CanvasGroup>();
    canvasGroup = cg;
  }
}

void ShowAnimatorBase::Awake() { FillMissingReferences(); }

void ShowAnimatorBase::OnEnable() {
  if (playOnEnable) Play();
}

float ShowAnimatorBase::ItemStartTime(int index) const {
  // Items start once 60% of the longer root tween has passed. With the defaults that is 0.35 * 0.6
  // = 0.21 s, so item 2 starts at 0.21 + 2 * 0.06 = 0.33 s.
  return std::max(rootScaleDuration, rootFadeDuration) * 0.6f + itemStagger * static_cast<float>(index);
}

void ShowAnimatorBase::OnDisable() { Kill(); }

void ShowAnimatorBase::Kill() {
  if (runningSeq.IsActive()) runningSeq.Kill(false);
  runningSeq = Sequence();
  // A killed exit does not reach its completion callback, which would otherwise clear this flag.
  hiding_ = false;
}

namespace {
ShowAnimatorBase* AnimatorOf(const GameObject* panel) {
  if (!panel || !panel->activeInHierarchy()) return nullptr;
  ShowAnimatorBase* a = panel->GetComponentInChildren<ShowAnimatorBase>();
  return a && a->isActiveAndEnabled() ? a : nullptr;
}
}  // namespace

void ShowAnimatorBase::SetPanelShown(GameObject* panel, bool shown) {
  if (!panel) return;
  ShowAnimatorBase* a = AnimatorOf(panel);
  if (shown) {
    if (a && a->Hiding()) a->Play();  // still on: no OnEnable comes
    panel->SetActive(true);
    return;
  }
  if (!panel->activeSelf() || (a && a->Hiding())) return;
  // Also the path for a panel under an inactive parent: AnimatorOf returns null there, so no exit
  // is started.
  if (!a) {
    panel->SetActive(false);
    return;
  }
  Ref<GameObject> ref = panel;
  a->PlayHide([ref] {
    if (GameObject* p = ref.Get()) p->SetActive(false);
  });
}

bool ShowAnimatorBase::PanelShown(const GameObject* panel) {
  if (!panel || !panel->activeSelf()) return false;
  const ShowAnimatorBase* a = AnimatorOf(panel);
  return !(a && a->Hiding());
}

void ShowAnimatorBase::PlayHide(std::function<void()> done) {
  Kill();
  // Set after Kill, which clears it.
  hiding_ = true;
  const bool calm = assist::Current().reduceMotion;
  RectTransformUI* rootRect = root.Get();
  CanvasGroup* group = canvasGroup.Get();
  if (group) {
    group->interactable = false;
    group->blocksRaycasts = false;
  }
  Sequence seq = Sequence::Create();
  if (ignoreTimeScale) seq.SetUpdate(true);
  if (rootRect && !calm)
    seq.Join(Tweens::DOScale(rootRect->transform(), rootStartScale, hideDuration).SetEase(hideEase));
  // Without a group the interval keeps the sequence hideDuration long, so done still comes at the
  // same moment.
  if (group) seq.Join(BuildFade(group, 0.0f, hideDuration, hideEase));
  else seq.AppendInterval(hideDuration);
  Ref<ShowAnimatorBase> self = this;
  seq.OnComplete([self, done = std::move(done)] {
    // State is reset before done runs: done may switch the panel off, and the Kill from OnDisable
    // then finds an empty sequence instead of the one completing.
    if (ShowAnimatorBase* a = self.Get()) {
      a->hiding_ = false;
      a->runningSeq = Sequence();
    }
    if (done) done();
  });
  runningSeq = seq;
}

void ShowAnimatorBase::Play() {
  Kill();

  // Reduce motion: nothing pops or slides; the panel and its items only fade in.
  const bool calm = assist::Current().reduceMotion;
  const bool useScale = itemUseScale && !calm;
  const bool useSlide = itemUseSlide && !calm;
  const bool useFade = itemUseFade || calm;
  RectTransformUI* rootRect = root.Get();
  CanvasGroup* group = canvasGroup.Get();
  if (rootRect && !calm) rootRect->transform()->set_localScale(rootStartScale);
  if (group) {
    // Must be set before BuildFade below, since a subclass may capture the start value when it
    // builds the tween.
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
  }

  // Items take their start look now, not at their own start time, or later ones would stand at
  // full view until their turn.
  for (auto& item : items) {
    RectTransformUI* rt = item.Get();
    if (!rt) continue;
    if (useScale) rt->transform()->set_localScale(itemStartScale);
    if (useSlide) rt->anchoredPosition = rt->anchoredPosition + itemSlideOffset;
    if (useFade) {
      CanvasGroup* cg = rt->GetComponent<CanvasGroup>();
      if (!cg) cg = rt->gameObject()->AddComponent<CanvasGroup>();
      cg->alpha = 0.0f;
    }
  }

  Sequence seq = Sequence::Create();
  if (ignoreTimeScale) seq.SetUpdate(true);
  if (rootRect) {
    const float s = RootEndScale();
    // No tween will bring the root to its end size here, and an earlier exit may have left it at
    // rootStartScale.
    if (calm) rootRect->transform()->set_localScale(Vec3{s, s, s});
    else seq.Join(Tweens::DOScale(rootRect->transform(), Vec3{s, s, s}, rootScaleDuration).SetEase(rootScaleEase));
  }
  if (group) seq.Join(BuildFade(group, 1.0f, rootFadeDuration, rootFadeEase));

  for (size_t i = 0; i < items.size(); ++i) {
    RectTransformUI* rt = items[i].Get();
    if (!rt) continue;  // an empty entry still takes its place in the stagger
    const float at = ItemStartTime(static_cast<int>(i));
    if (useScale) seq.Insert(at, Tweens::DOScale(rt->transform(), Vec3{1, 1, 1}, itemAnimDuration).SetEase(itemEase));
    if (useSlide) seq.Insert(at, BuildSlide(rt, rt->anchoredPosition - itemSlideOffset, itemAnimDuration, itemEase));
    if (useFade) {
      if (CanvasGroup* cg = rt->GetComponent<CanvasGroup>())
        seq.Insert(at, BuildFade(cg, 1.0f, itemAnimDuration * 0.9f, Ease::OutQuad));
    }
  }

  // Clicks come back only when the whole sequence ends, last item included.
  Ref<CanvasGroup> groupRef = group;
  seq.OnComplete([groupRef] {
    if (CanvasGroup* g = groupRef.Get()) {
      g->interactable = true;
      g->blocksRaycasts = true;
    }
  });
  runningSeq = seq;
}

Tween ShowAnimatorBase::PlainFade(CanvasGroup* cg, float to, float duration, Ease ease) {
  return Tweens::To(cg, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, to, duration).SetEase(ease);
}

Tween ShowAnimatorBase::PlainSlide(RectTransformUI* rt, Vec2 to, float duration, Ease ease) {
  return Tweens::To(rt, [rt] { return rt->anchoredPosition; }, [rt](Vec2 p) { rt->anchoredPosition = p; }, to, duration)
      .SetEase(ease);
}

}  // namespace hw
