#include <memory>

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "game/core/assist_settings.h"
#include "game/ui/ui_anim_show_animator.h"
#include "game/ui/ui_show_animator.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

constexpr float kDt = 0.01f;

class ShowAnimatorTest : public test::WorldTest {
 protected:
  // The time scale is global, so a test that froze it must not leave it frozen for the next one.
  ~ShowAnimatorTest() override { Time::setTimeScale(1.0f); }

  // A panel with three items; entry 1 of the list is left empty.
  template <typename A>
  A* MakePanel() {
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    panel = Make("Panel", canvas->transform());
    // Inactive until the test activates it, because playing on enable needs the item list and the
    // options to be set already.
    panel->SetActive(false);
    panel->AddComponent<RectTransformUI>();
    for (int i = 0; i < 3; ++i) {
      GameObject* g = Make(("Item" + std::to_string(i)).c_str(), panel->transform());
      item[i] = g->AddComponent<RectTransformUI>();
      // The items sit at x = 0, 10 and 20, so a slide that loses an item's own position shows up.
      item[i]->anchoredPosition = {10.0f * static_cast<float>(i), 0};
    }
    A* a = panel->AddComponent<A>();
    // Item 1 exists on the panel but is not listed, which lets a test check that unlisted children
    // are left alone.
    a->items = {item[0], nullptr, item[2]};
    return a;
  }
  float Scale(Component* c) const { return c->transform()->localScale().x; }
  float ItemAlpha(int i) const { return item[i]->GetComponent<CanvasGroup>()->alpha; }

  GameObject* panel = nullptr;
  RectTransformUI* item[3] = {};
};

TEST_F(ShowAnimatorTest, FillsTheRootAndAddsAGroupWhenCreated) {
  auto* a = MakePanel<UIShowAnimator>();
  a->playOnEnable = false;
  panel->SetActive(true);
  EXPECT_EQ(a->root.Get(), panel->GetComponent<RectTransformUI>());
  ASSERT_NE(a->canvasGroup.Get(), nullptr);
  EXPECT_EQ(a->canvasGroup.Get(), panel->GetComponent<CanvasGroup>());
  EXPECT_FALSE(a->runningSeq.IsActive());  // not played
}

TEST_F(ShowAnimatorTest, ItemsFollowTheRootWithAStaggerCountingEmptyEntries) {
  auto* a = MakePanel<UIShowAnimator>();
  // A trailing empty entry as well, with no later item for it to delay.
  a->items.push_back(nullptr);
  panel->SetActive(true);  // plays on enable
  CanvasGroup* group = a->canvasGroup.Get();
  EXPECT_FLOAT_EQ(Scale(a->root.Get()), 0.85f);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FLOAT_EQ(Scale(item[0]), 0.85f);
  EXPECT_FLOAT_EQ(ItemAlpha(0), 0.0f);
  EXPECT_FLOAT_EQ(ItemAlpha(2), 0.0f);
  EXPECT_FLOAT_EQ(Scale(item[1]), 1.0f);  // not listed, not touched
  EXPECT_EQ(item[1]->GetComponent<CanvasGroup>(), nullptr);
  // The stagger is 0.06 s per entry, and index 2 waits for two of them. Skipping the empty entry
  // would give 0.27 instead of 0.33.
  EXPECT_FLOAT_EQ(a->ItemStartTime(2), 0.21f + 0.12f);

  // Item 0 starts at 0.21 s, item 2 at 0.33 s.
  StepSeconds(0.20f, kDt);
  EXPECT_FLOAT_EQ(Scale(item[0]), 0.85f);
  StepSeconds(0.03f, kDt);
  EXPECT_GT(Scale(item[0]), 0.85f);
  StepSeconds(0.08f, kDt);  // 0.31 s
  // At 0.31 s the item would already be moving if it had started at 0.27, so standing still proves
  // that the empty entry took its turn.
  EXPECT_FLOAT_EQ(Scale(item[2]), 0.85f);
  EXPECT_FLOAT_EQ(ItemAlpha(2), 0.0f);
  StepSeconds(0.04f, kDt);  // 0.35 s
  EXPECT_GT(Scale(item[2]), 0.85f);
  EXPECT_GT(ItemAlpha(2), 0.0f);
  EXPECT_FALSE(group->interactable);

  StepSeconds(0.30f, kDt);  // past 0.33 + 0.28
  // The root settles slightly above 1 while the items end at exactly 1.
  EXPECT_NEAR(Scale(a->root.Get()), 1.01f, 1e-5f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_FLOAT_EQ(Scale(item[2]), 1.0f);
  EXPECT_FLOAT_EQ(ItemAlpha(2), 1.0f);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
}

TEST_F(ShowAnimatorTest, RunsOnRealTimeWhileTheGameIsFrozen) {
  auto* a = MakePanel<UIShowAnimator>();
  // Frozen before activation, so no part of the run gets any game time.
  Time::setTimeScale(0.0f);
  panel->SetActive(true);
  StepSeconds(0.7f, kDt);
  EXPECT_TRUE(a->canvasGroup->interactable);
  EXPECT_FLOAT_EQ(ItemAlpha(0), 1.0f);

  a->ignoreTimeScale = false;  // on game time it holds
  a->Play();
  StepSeconds(0.7f, kDt);
  // Play puts the group back to its hidden start, and with no game time passing it stays there.
  EXPECT_FLOAT_EQ(a->canvasGroup->alpha, 0.0f);
  EXPECT_FALSE(a->canvasGroup->interactable);
}

TEST_F(ShowAnimatorTest, PlayingAgainKillsTheFirstRunWithoutItsCompletion) {
  auto* a = MakePanel<UIShowAnimator>();
  panel->SetActive(true);
  StepSeconds(0.1f, kDt);
  // The handle is copied first because Play replaces runningSeq; the copy still refers to the
  // first run.
  Sequence first = a->runningSeq;
  a->Play();
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(a->canvasGroup->interactable);
  EXPECT_FLOAT_EQ(Scale(a->root.Get()), 0.85f);  // started over
  StepSeconds(0.5f, kDt);  // the first run would have ended by now
  EXPECT_FALSE(a->canvasGroup->interactable);
  // Now 0.7 s into the second run, past the end of its last item at 0.33 + 0.28 = 0.61 s.
  StepSeconds(0.2f, kDt);
  EXPECT_TRUE(a->canvasGroup->interactable);

  a->Play();
  // Play has already switched interaction off, and Kill does not switch it back on.
  a->Kill();
  StepSeconds(1.0f, kDt);
  EXPECT_FALSE(a->canvasGroup->interactable);  // killed: never completes
}

TEST_F(ShowAnimatorTest, SlidesComeBackFromTheOffset) {
  auto* a = MakePanel<UIShowAnimator>();
  // The options are set before activation, since the starting positions are written when the run
  // begins.
  a->itemUseSlide = true;
  a->itemUseFade = false;
  a->itemSlideOffset = {0, -40};
  panel->SetActive(true);
  // The offset is added to the item's own place: y is 0 - 40 and x stays 20. The run then brings y
  // back to 0.
  EXPECT_FLOAT_EQ(item[2]->anchoredPosition.y, -40.0f);
  EXPECT_FLOAT_EQ(item[2]->anchoredPosition.x, 20.0f);
  EXPECT_EQ(item[0]->GetComponent<CanvasGroup>(), nullptr);  // no fade, no group added
  StepSeconds(0.7f, kDt);
  EXPECT_FLOAT_EQ(item[2]->anchoredPosition.y, 0.0f);
  EXPECT_FLOAT_EQ(item[0]->anchoredPosition.y, 0.0f);
}

// Both animators give the same timeline; the module's twin settles at exactly 1.
template <typename A>
class BothAnimators : public ShowAnimatorTest {};
using AnimatorTypes = ::testing::Types<UIShowAnimator, UIAnim::UIShowAnimator>;
TYPED_TEST_SUITE(BothAnimators, AnimatorTypes);

TYPED_TEST(BothAnimators, RootEndsAtItsTargetScale) {
  // The fixture depends on the type parameter, so its members need this->, and the explicit
  // template argument needs the template keyword as well.
  auto* a = this->template MakePanel<TypeParam>();
  this->panel->SetActive(true);
  this->StepSeconds(0.8f, kDt);
  const float expected = std::is_same_v<TypeParam, UIShowAnimator> ? 1.01f : 1.0f;
  EXPECT_NEAR(this->Scale(a->root.Get()), expected, 1e-5f);
  EXPECT_FLOAT_EQ(a->canvasGroup->alpha, 1.0f);
  EXPECT_TRUE(a->canvasGroup->interactable);
}

TEST_F(ShowAnimatorTest, TwinBuildersCaptureTheirStartAndSurviveAMissingTarget) {
  GameObject* g = Make("G");
  auto* cg = g->AddComponent<CanvasGroup>();
  auto* rt = g->AddComponent<RectTransformUI>();
  cg->alpha = 0.5f;
  rt->anchoredPosition = {4, 8};
  UIAnim::UIShowAnimator::FadeCanvasGroup(cg, 1.0f, 0.1f, Ease::Linear).SetUpdate(true);
  UIAnim::UIShowAnimator::MoveAnchoredPosition(rt, {0, 0}, 0.1f, Ease::Linear).SetUpdate(true);
  cg->alpha = 0.0f;  // changed after building: the captured 0.5 is the start
  rt->anchoredPosition = {100, 100};
  // Halfway through 0.1 s, alpha is midway from 0.5 to 1, which is 0.75, and x is midway from 4 to
  // 0. Starting from the changed values would give about 0.5 and 50 instead.
  Step(5, kDt);
  EXPECT_NEAR(cg->alpha, 0.75f, 0.02f);
  EXPECT_NEAR(rt->anchoredPosition.x, 2.0f, 0.1f);
  Step(10, kDt);
  EXPECT_FLOAT_EQ(cg->alpha, 1.0f);

  // No group or node: the tween runs and writes nothing.
  Tween t = UIAnim::UIShowAnimator::FadeCanvasGroup(nullptr, 1.0f, 0.05f, Ease::Linear).SetUpdate(true);
  Tween m = UIAnim::UIShowAnimator::MoveAnchoredPosition(nullptr, {1, 1}, 0.05f, Ease::Linear).SetUpdate(true);
  EXPECT_TRUE(t.IsActive());
  // Steps 0.1 s, twice the length of these tweens, so both must have ended by themselves.
  Step(10, kDt);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(m.IsActive());

  // A group destroyed mid-fade is no longer written to.
  cg->alpha = 0.0f;
  // The fade lasts 0.5 s but only 0.1 s is stepped, so it is still under way when its group goes.
  UIAnim::UIShowAnimator::FadeCanvasGroup(cg, 1.0f, 0.5f, Ease::Linear).SetUpdate(true);
  Destroy(g);
  Step(10, kDt);  // would crash under the sanitizer if the dead group were written
}

// Reduce motion: nothing pops or slides in; the panel and every listed item fade
// in on the same timing, and the panel takes input when the fades are done.
TEST_F(ShowAnimatorTest, WithReducedMotionPanelsFadeInWithoutScaleOrSlide) {
  assist::Settings calm;
  calm.reduceMotion = true;
  assist::Use(calm);
  auto* a = MakePanel<UIShowAnimator>();
  a->itemUseSlide = true;
  a->itemUseFade = false;  // the panel fades its items even so
  panel->SetActive(true);
  EXPECT_NEAR(Scale(a->root.Get()), 1.01f, 1e-5f) << "at its end scale from the start";
  EXPECT_FLOAT_EQ(Scale(item[0]), 1.0f);
  EXPECT_EQ(item[2]->anchoredPosition, Vec2(20.0f, 0.0f)) << "not moved";
  EXPECT_FLOAT_EQ(a->canvasGroup->alpha, 0.0f);
  EXPECT_FLOAT_EQ(ItemAlpha(2), 0.0f);
  for (int i = 0; i < 60; ++i) {
    Step(1, kDt);
    EXPECT_NEAR(Scale(a->root.Get()), 1.01f, 1e-5f);
    EXPECT_FLOAT_EQ(Scale(item[2]), 1.0f);
    EXPECT_EQ(item[2]->anchoredPosition, Vec2(20.0f, 0.0f));
  }
  EXPECT_FLOAT_EQ(ItemAlpha(2), 1.0f);
  EXPECT_FLOAT_EQ(a->canvasGroup->alpha, 1.0f);
  EXPECT_TRUE(a->canvasGroup->interactable);
  assist::Use({});
}

}  // namespace
}  // namespace hw
