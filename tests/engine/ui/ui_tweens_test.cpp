/*
 * Checks the tween helpers for UI components: each starts a tween that drives a component's field
 * from its current value to a target while the world runs frames. A table of cases builds a
 * component, starts its tween and supplies a reader for the tweened numbers, so the shared tests
 * can cover easing, killing and destruction for all the helpers alike. Later tests look at single
 * helpers: null targets, edits made mid-fade, frozen time and slider notifications. Time moves in
 * fixed steps through the fixture, and the time scale is global state that the fixture restores
 * around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tweens.h"

namespace hw::test {
namespace {

// A power of two, so frame times add up without rounding: 8 frames are exactly 0.5 s. The tests
// that expect a tween to be finished after a given number of frames rely on this.
constexpr float kFrame = 1.0f / 16.0f;

class UiTweensTest : public ::testing::Test {
 protected:
  // The time scale outlives a world, so it is set here as well as on the way out; a test then
  // starts at normal speed whatever ran before it.
  UiTweensTest() {
    Time::setTimeScale(1.0f);
    world = std::make_unique<World>();
    world->CreateScene("UiTweens");
  }
  // The world goes first, while the log capture is still alive, and a test that froze time leaves
  // nothing behind for the next one.
  ~UiTweensTest() override {
    world.reset();
    Time::setTimeScale(1.0f);
  }
  // Rounds to the nearest whole frame: 0.25 s gives 4 frames and 0.125 s gives 2. Anything below
  // half a frame runs none.
  void StepSeconds(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) world->RunFrame(kFrame);
  }

  LogCapture log;
  std::unique_ptr<World> world;
};

// One helper under test: builds its component on `go` with a known start value,
// starts the tween, and reads the tweened channels back.
struct Built {
  Tween tween;
  // The key that Kill and IsTweening look the tween up by, and the object to destroy in the
  // component-only round.
  Component* component = nullptr;
  // Holds a raw pointer to the component, so it must not be called once that component has been
  // destroyed.
  std::function<std::vector<float>()> read;
  // One entry per channel, in the same order and number as read() returns them.
  std::vector<float> start, end;
};
// Building is deferred to make, so a test can run the same case on a new object each time.
struct HelperCase {
  const char* name;
  std::function<Built(GameObject*)> make;
};

// The tweens here all last 0.5 s. The shared tests count on that when they treat 0.25 s as
// halfway, so a new case must use the same length.
std::vector<HelperCase> Helpers() {
  return {
      {"canvas group fade",
       [](GameObject* go) {
         auto* g = go->AddComponent<CanvasGroup>();
         g->alpha = 0.2f;
         return Built{DOFade(g, 1.0f, 0.5f), g, [g] { return std::vector<float>{g->alpha}; }, {0.2f}, {1.0f}};
       }},
      {"anchored position",
       [](GameObject* go) {
         auto* r = go->AddComponent<RectTransformUI>();
         r->anchoredPosition = {10, -20};
         return Built{DOAnchorPos(r, {-30, 60}, 0.5f), r,
                      [r] { return std::vector<float>{r->anchoredPosition.x, r->anchoredPosition.y}; },
                      {10, -20},
                      {-30, 60}};
       }},
      {"size delta",
       [](GameObject* go) {
         auto* r = go->AddComponent<RectTransformUI>();
         r->sizeDelta = {100, 50};
         return Built{DOSizeDelta(r, {300, 10}, 0.5f), r,
                      [r] { return std::vector<float>{r->sizeDelta.x, r->sizeDelta.y}; },
                      {100, 50},
                      {300, 10}};
       }},
      {"graphic colour",
       [](GameObject* go) {
         go->AddComponent<RectTransformUI>();
         auto* img = go->AddComponent<UIImage>();
         img->color = {1, 0, 0, 1};
         return Built{DOColor(img, {0, 1, 0.5f, 0.5f}, 0.5f), img,
                      [img] {
                        return std::vector<float>{img->color.r, img->color.g, img->color.b, img->color.a};
                      },
                      {1, 0, 0, 1},
                      {0, 1, 0.5f, 0.5f}};
       }},
      {"graphic fade",
       [](GameObject* go) {
         go->AddComponent<RectTransformUI>();
         auto* img = go->AddComponent<UIImage>();
         img->color = {0.3f, 0.6f, 0.9f, 1.0f};
         // Red, green and blue are read back too: they must not move.
         return Built{DOFade(img, 0.0f, 0.5f), img,
                      [img] {
                        return std::vector<float>{img->color.r, img->color.g, img->color.b, img->color.a};
                      },
                      {0.3f, 0.6f, 0.9f, 1.0f},
                      {0.3f, 0.6f, 0.9f, 0.0f}};
       }},
      {"image fill amount",
       [](GameObject* go) {
         go->AddComponent<RectTransformUI>();
         auto* img = go->AddComponent<UIImage>();
         img->fillAmount = 0.0f;
         return Built{DOFillAmount(img, 0.8f, 0.5f), img, [img] { return std::vector<float>{img->fillAmount}; },
                      {0.0f}, {0.8f}};
       }},
      {"slider value",
       [](GameObject* go) {
         go->AddComponent<RectTransformUI>();
         auto* s = go->AddComponent<Slider>();
         // The limits are set before the value, so that 2 and the target 6 both lie inside the
         // range; at half time a linear tween reads 4.
         s->minValue = 0;
         s->maxValue = 10;
         s->SetValueWithoutNotify(2);
         return Built{DOValue(s, 6.0f, 0.5f), s, [s] { return std::vector<float>{s->value()}; }, {2}, {6}};
       }},
  };
}

// k is the eased progress, not the elapsed time. For the anchored position's x, going from 10 to
// -30, k = 0.5 expects -10. The size check guards the indexing below, but a failed ASSERT leaves
// just this function and the calling test carries on.
void ExpectAt(const Built& b, float k, const char* name) {
  std::vector<float> now = b.read();
  ASSERT_EQ(now.size(), b.start.size()) << name;
  for (size_t i = 0; i < now.size(); ++i)
    EXPECT_NEAR(now[i], b.start[i] + (b.end[i] - b.start[i]) * k, 1e-4f) << name << " channel " << i;
}

TEST_F(UiTweensTest, EachHelperFollowsItsEaseAndLandsOnTheEnd) {
  for (const HelperCase& c : Helpers()) {
    GameObject* go = world->CreateGameObject(c.name);
    Built b = c.make(go);
    // Set after the helper has returned but before the first frame, so the whole run uses this
    // curve instead of the default.
    b.tween.SetEase(Ease::InCubic);
    ASSERT_TRUE(b.tween.IsActive()) << c.name;
    StepSeconds(0.25f);
    // InCubic at half time is 0.5 cubed, 0.125, so the anchored position should be at (5, -10),
    // far from the linear midpoint (-10, 20).
    ExpectAt(b, EaseValue(Ease::InCubic, 0.5f), c.name);
    StepSeconds(0.25f);
    std::vector<float> now = b.read();
    // Exact comparison on purpose: the last step has to land on the end value itself, not on a
    // rounded neighbour.
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i], b.end[i]) << c.name << " channel " << i;
    EXPECT_FALSE(b.tween.IsActive()) << c.name;
  }
}

TEST_F(UiTweensTest, DefaultEaseIsOutQuad) {
  GameObject* go = world->CreateGameObject("Group");
  auto* g = go->AddComponent<CanvasGroup>();
  g->alpha = 0.0f;
  DOFade(g, 1.0f, 1.0f);
  StepSeconds(0.25f);
  // OutQuad at a quarter of the time is 1 - 0.75 * 0.75 = 0.4375, which a linear default (0.25)
  // would miss clearly.
  EXPECT_NEAR(g->alpha, EaseValue(Ease::OutQuad, 0.25f), 1e-4f);
}

TEST_F(UiTweensTest, KillingByTheComponentStopsItWhereItIs) {
  for (const HelperCase& c : Helpers()) {
    GameObject* go = world->CreateGameObject(c.name);
    Built b = c.make(go);
    b.tween.SetEase(Ease::Linear);
    bool completed = false;
    b.tween.OnComplete([&] { completed = true; });
    EXPECT_TRUE(Tweens::IsTweening(b.component)) << c.name;
    StepSeconds(0.25f);
    // Kill returns how many tweens it stopped; 1 shows that the helper registered a single tween
    // under its component.
    EXPECT_EQ(Tweens::Kill(b.component), 1) << c.name;
    const std::vector<float> held = b.read();
    ExpectAt(b, 0.5f, c.name);
    StepSeconds(0.5f);
    // Compared exactly with the values held at the kill, so even one further small step would
    // show. The extra 0.5 s is more than the tween had left.
    EXPECT_EQ(b.read(), held) << c.name;
    EXPECT_FALSE(b.tween.IsActive()) << c.name;
    // A kill is not a completion, so the callback must stay silent.
    EXPECT_FALSE(completed) << c.name;
  }
}

// Both components sit on one GameObject. If tweens were looked up by object, the kill would return
// 2 and the move would stop as well.
TEST_F(UiTweensTest, KillingAnotherComponentOfTheSameObjectLeavesItRunning) {
  GameObject* go = world->CreateGameObject("Panel");
  auto* rect = go->AddComponent<RectTransformUI>();
  auto* group = go->AddComponent<CanvasGroup>();
  group->alpha = 0.0f;
  Tween fade = DOFade(group, 1.0f, 0.5f);
  Tween move = DOAnchorPos(rect, {0, 100}, 0.5f);
  EXPECT_EQ(Tweens::Kill(group), 1);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(move.IsActive());
  StepSeconds(0.5f);
  EXPECT_EQ(rect->anchoredPosition.y, 100.0f);
  // The fade was killed before any frame ran, so alpha still has its start value.
  EXPECT_EQ(group->alpha, 0.0f);
}

// Under the sanitizer build a write through a freed component would be reported here.
TEST_F(UiTweensTest, DestroyedTargetEndsTheTweenQuietly) {
  // Destroying the whole object and destroying just the component are separate routes to a dead
  // target, so each helper goes through both.
  for (bool destroyObject : {true, false}) {
    for (const HelperCase& c : Helpers()) {
      GameObject* go = world->CreateGameObject(c.name);
      Built b = c.make(go);
      bool called = false;
      b.tween.OnComplete([&] { called = true; }).OnUpdate([&] { called = true; });
      // Two frames into an eight-frame tween, so the target disappears while the tween still has
      // work to do.
      StepSeconds(0.125f);
      called = false;
      // The casts give both branches of the conditional a common type, as GameObject* and
      // Component* differ.
      world->Destroy(destroyObject ? static_cast<Object*>(go) : static_cast<Object*>(b.component));
      // The object lives to the end of this frame, so the tween may still step in it.
      StepSeconds(kFrame);
      // Drops whatever the callbacks recorded up to the destruction; from here on neither of them
      // may fire.
      called = false;
      // 16 frames, well past the tween's remaining time, so a survivor would have updated or
      // completed by now and set the flag. The callbacks refer to a local of this loop body, which
      // is another reason the tween must be over here.
      StepSeconds(1.0f);
      EXPECT_FALSE(b.tween.IsActive()) << c.name;
      EXPECT_FALSE(called) << c.name;
    }
  }
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(UiTweensTest, NullComponentsGiveEmptyHandles) {
  // DOFade is overloaded for CanvasGroup and Graphic, so its null needs a cast to say which one is
  // meant.
  Tween handles[] = {DOFade(static_cast<CanvasGroup*>(nullptr), 1, 1), DOAnchorPos(nullptr, {1, 1}, 1),
                     DOSizeDelta(nullptr, {1, 1}, 1),       DOColor(nullptr, Color::Red(), 1),
                     DOFade(static_cast<Graphic*>(nullptr), 0, 1), DOFillAmount(nullptr, 1, 1),
                     DOValue(nullptr, 1, 1)};
  for (Tween& t : handles) {
    EXPECT_FALSE(t.IsActive());
    t.SetEase(Ease::OutBack).SetUpdate(true).OnComplete([] {});  // harmless on an empty handle
  }
  // Running frames shows that nothing was queued to start later.
  StepSeconds(0.25f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(UiTweensTest, GraphicFadeKeepsColourChangesMadeMeanwhile) {
  GameObject* go = world->CreateGameObject("Label");
  go->AddComponent<RectTransformUI>();
  auto* img = go->AddComponent<UIImage>();
  img->color = {1, 1, 1, 1};
  DOFade(img, 0.0f, 0.5f).SetEase(Ease::Linear);
  StepSeconds(0.25f);
  // The fade may write alpha alone. If it wrote back a whole colour remembered from the start, red
  // would return to 1.
  img->color.r = 0.25f;  // someone recolours the label mid-fade
  StepSeconds(0.25f);
  EXPECT_EQ(img->color.r, 0.25f);
  EXPECT_EQ(img->color.a, 0.0f);
}

TEST_F(UiTweensTest, UnscaledGroupFadeRunsWhileTheGameIsFrozen) {
  GameObject* go = world->CreateGameObject("Overlay");
  auto* g = go->AddComponent<CanvasGroup>();
  g->alpha = 0.0f;
  auto* r = go->AddComponent<RectTransformUI>();
  Time::setTimeScale(0.0f);
  // SetUpdate(true) puts the tween on unscaled time, so its 4 frames count in full although the
  // time scale is 0.
  DOFade(g, 1.0f, 0.25f).SetUpdate(true);
  DOAnchorPos(r, {50, 0}, 0.25f);  // scaled: holds at time scale 0
  StepSeconds(0.25f);
  EXPECT_EQ(g->alpha, 1.0f);
  EXPECT_EQ(r->anchoredPosition.x, 0.0f);
}

TEST_F(UiTweensTest, SliderValueTweenNotifiesListeners) {
  GameObject* go = world->CreateGameObject("Bar");
  go->AddComponent<RectTransformUI>();
  auto* s = go->AddComponent<Slider>();
  // The start value is set before the listener is attached and without notifying, so what is heard
  // comes from the tween.
  s->SetValueWithoutNotify(0.0f);
  std::vector<float> heard;
  s->onValueChanged.AddListener(&heard, [&] { heard.push_back(s->value()); });
  DOValue(s, 1.0f, 0.25f).SetEase(Ease::Linear);
  StepSeconds(0.25f);
  ASSERT_FALSE(heard.empty());
  // The listener reads the slider instead of being handed a number, so the value must already be
  // stored when the event fires. The final step has to notify too, or the last entry would fall
  // short of 1.
  EXPECT_EQ(heard.back(), 1.0f);
  EXPECT_EQ(s->value(), 1.0f);
}

}  // namespace
}  // namespace hw::test
