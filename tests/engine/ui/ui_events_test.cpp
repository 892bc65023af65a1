/*
 * Drives pointer input through whole frames and checks the click counters, event logs and widget
 * state that result. Scene puts a canvas and an event system into a UiWorld, and SliderScene adds
 * a slider on top of that. Down, Up and MoveTo only queue an action, which the world's input hook
 * applies during the next Frame, so a check made before that frame sees the old state. Rectangles
 * are in y-up screen pixels while input is in y-down window pixels, hence the WinY around each
 * pointer y; ClickScreen converts by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "ui_fixture.h"

namespace hw {
namespace {

// Records the pointer calls it gets, prefixed with its object's name.
class Recorder : public Component, public IPointerEnterHandler, public IPointerExitHandler, public IPointerClickHandler {
 public:
  // Not owned. The handlers dereference it unchecked, so it must be set before a frame can deliver
  // an event to this object.
  std::vector<std::string>* log = nullptr;
  void OnPointerEnter(const PointerEventData&) override { log->push_back("enter " + name()); }
  void OnPointerExit(const PointerEventData&) override { log->push_back("exit " + name()); }
  void OnPointerClick(const PointerEventData&) override { log->push_back("click " + name()); }
};

// The world is declared first, so it exists before the constructor body uses it to make the canvas
// and event system.
struct Scene {
  test::UiWorld w;
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
  Scene() {
    canvas = w.MakeCanvas("Canvas");
    events = w.MakeEventSystem();
  }
  // A button filling the given screen rectangle (canvas scale 1, bottom-left anchors).
  Button* MakeButton(const std::string& name, GameObject* parent, UiRect r, int* clicks) {
    // With both anchors and the pivot at the parent's bottom-left corner, the position is the
    // element's own corner and sizeDelta its full size. The rectangle is therefore in screen
    // pixels only if the parent also starts at the screen origin.
    RectTransformUI* rt = w.MakeRect(name, parent, {0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    rt->gameObject()->AddComponent<UIImage>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    // The listener keeps the raw pointer, so the counter must outlive any click the button can
    // still get.
    b->onClick.AddListener(clicks, [clicks] { ++*clicks; });
    return b;
  }
};

TEST(UiEvents, TopmostElementTakesTheClick) {
  Scene s;
  int below = 0, above = 0, otherCanvas = 0;
  // Below spans 100 to 300 on both axes and Above 150 to 350, so (200, 200) lies in both and (120,
  // 120) in Below alone.
  s.MakeButton("Below", s.canvas->gameObject(), {100, 100, 200, 200}, &below);
  s.MakeButton("Above", s.canvas->gameObject(), {150, 150, 200, 200}, &above);
  s.w.ClickScreen({200, 200});  // both overlap here: the later sibling draws on top
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  s.w.ClickScreen({120, 120});  // only the lower one
  EXPECT_EQ(below, 1);
  // A canvas with a higher sorting order covers both.
  Canvas* top = s.w.MakeCanvas("Top", 10);
  s.MakeButton("Cover", top->gameObject(), {0, 0, 400, 400}, &otherCanvas);
  s.w.ClickScreen({200, 200});
  EXPECT_EQ(otherCanvas, 1);
  // Still 1 from the first click: the higher canvas takes the click and does not pass it on.
  EXPECT_EQ(above, 1);
}

TEST(UiEvents, CanvasGroupsGateClicksAndFade) {
  Scene s;
  int below = 0, above = 0;
  s.MakeButton("Below", s.canvas->gameObject(), {100, 100, 200, 200}, &below);
  // Anchors from 0 to 1 with no extra size stretch the overlay over the whole canvas, so its child
  // at (100, 100) lands exactly on Below.
  RectTransformUI* overlay = s.w.MakeRect("Overlay", s.canvas->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
  Button* top = s.MakeButton("Above", overlay->gameObject(), {100, 100, 200, 200}, &above);

  s.w.ClickScreen({150, 150});
  EXPECT_EQ(above, 1);

  group->blocksRaycasts = false;  // a hidden loading overlay: clicks go through
  s.w.ClickScreen({150, 150});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);

  group->blocksRaycasts = true;
  group->interactable = false;  // still catches the pointer, but the button ignores it
  s.w.ClickScreen({150, 150});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
  // The button's own flag was never touched, so this false comes from the group above it.
  EXPECT_FALSE(top->IsInteractable());
  EXPECT_EQ(top->CurrentState(), SelectionState::Disabled);

  // Alpha multiplies down nested groups.
  group->alpha = 0.5f;
  top->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.4f;
  // 0.5 from the overlay times 0.4 from the button's own group gives 0.2.
  EXPECT_NEAR(EffectiveGroupState(top->gameObject()).alpha, 0.2f, 1e-6f);
  top->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
  EXPECT_NEAR(EffectiveGroupState(top->gameObject()).alpha, 0.4f, 1e-6f);
  // The overlay is still not interactable here, so ignoreParentGroups must cut off that flag as
  // well as the alpha.
  EXPECT_TRUE(EffectiveGroupState(top->gameObject()).interactable);
}

TEST(UiEvents, NonInteractableButtonAndInactiveObjectsIgnoreClicks) {
  Scene s;
  int clicks = 0, below = 0;
  s.MakeButton("Below", s.canvas->gameObject(), {0, 0, 400, 400}, &below);
  Button* b = s.MakeButton("B", s.canvas->gameObject(), {100, 100, 100, 100}, &clicks);
  b->interactable = false;
  s.w.ClickScreen({150, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(below, 0) << "a disabled button still covers what is under it";
  // Switched back on first, so that being inactive is the only thing left to keep the count at 0.
  b->interactable = true;
  b->gameObject()->SetActive(false);
  s.w.ClickScreen({150, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(below, 1);
}

TEST(UiEvents, ClickNeedsPressAndReleaseOnTheSameTarget) {
  Scene s;
  int a = 0, b = 0;
  s.MakeButton("A", s.canvas->gameObject(), {0, 0, 100, 100}, &a);
  s.MakeButton("B", s.canvas->gameObject(), {200, 0, 100, 100}, &b);
  // The press at x 50 lands on A and the release at x 250 on B, in separate frames. Neither may
  // count it as a click.
  s.w.Down(50, s.w.WinY(50));
  s.w.Frame();
  s.w.Up(250, s.w.WinY(50));
  s.w.Frame();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

TEST(UiEvents, EnterAndExitComeInPairsAlongTheHierarchy) {
  Scene s;
  std::vector<std::string> log;
  RectTransformUI* panel = s.w.MakeRect("Panel", s.canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300});
  panel->gameObject()->AddComponent<UIImage>();
  panel->gameObject()->AddComponent<Recorder>()->log = &log;
  // The item covers 50 to 100 inside the 300-pixel panel, so (10, 10) touches only the panel and
  // (60, 60) touches both.
  RectTransformUI* item = s.w.MakeRect("Item", panel->gameObject(), {0, 0}, {0, 0}, {0, 0}, {50, 50}, {50, 50});
  item->gameObject()->AddComponent<UIImage>();
  item->gameObject()->AddComponent<Recorder>()->log = &log;

  s.w.MoveTo(10, s.w.WinY(10));
  s.w.Frame();
  s.w.MoveTo(60, s.w.WinY(60));  // onto the child: the panel stays entered
  s.w.Frame();
  s.w.MoveTo(10, s.w.WinY(10));  // back to the panel only
  s.w.Frame();
  s.w.MoveTo(500, s.w.WinY(500));  // off everything
  s.w.Frame();
  // An extra idle frame: an event repeated in it would break the exact comparison below.
  s.w.Frame();
  std::vector<std::string> expected = {"enter Panel", "enter Item", "exit Item", "exit Panel"};
  EXPECT_EQ(log, expected);
}

TEST(UiEvents, PointerOverUiIsReported) {
  Scene s;
  int n = 0;
  s.MakeButton("B", s.canvas->gameObject(), {0, 0, 100, 100}, &n);
  RectTransformUI* deco = s.w.MakeRect("Deco", s.canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {200, 0}, {100, 100});
  // Drawn but not hit, so the point at x 250 counts as empty although the image is there. The
  // point at x 150 falls in the gap between the two.
  deco->gameObject()->AddComponent<UIImage>()->raycastTarget = false;
  struct Case {
    Vec2 p;
    bool over;
  } cases[] = {{{50, 50}, true}, {{250, 50}, false}, {{150, 50}, false}};
  for (const Case& c : cases) {
    // Sets the input directly and runs no frame, so the query has to work from the current pointer
    // position and not from a result stored by an earlier frame.
    Input::State().PointerMove(c.p.x, s.w.WinY(c.p.y));
    EXPECT_EQ(s.events->IsPointerOverGameObject(), c.over) << c.p.x;
  }
}

TEST(UiEvents, ButtonTintFollowsHoverPressAndDisable) {
  Scene s;
  int n = 0;
  Button* b = s.MakeButton("B", s.canvas->gameObject(), {0, 0, 100, 100}, &n);
  // Without a fade the tint reaches its target at once. The exact comparisons below rely on that,
  // and on 0.5 and 0.25 having exact float values.
  b->colors.fadeDuration = 0;
  b->colors.highlightedColor = {0.5f, 0.5f, 0.5f, 1};
  b->colors.pressedColor = {0.25f, 0.25f, 0.25f, 1};
  Graphic* g = b->GetComponent<Graphic>();
  s.w.Frame();
  EXPECT_EQ(g->tint(), Color::White());
  s.w.MoveTo(50, s.w.WinY(50));
  s.w.Frame(2);
  EXPECT_EQ(g->tint().r, 0.5f);
  s.w.Down(50, s.w.WinY(50));
  s.w.Frame(2);
  EXPECT_EQ(g->tint().r, 0.25f);
  // Released while still over the button, so the tint goes back to the highlighted 0.5 and not to
  // white.
  s.w.Up(50, s.w.WinY(50));
  s.w.Frame(2);
  EXPECT_EQ(g->tint().r, 0.5f);
  b->interactable = false;
  s.w.Frame();
  EXPECT_EQ(g->tint(), b->colors.disabledColor);
  EXPECT_EQ(g->color, Color::White()) << "the designer's colour is left alone";
}

// The listener captures this, so an instance must stay where it was built and not be copied or
// moved.
struct SliderScene : Scene {
  Slider* slider = nullptr;
  RectTransformUI* fill = nullptr;
  std::vector<float> seen;
  SliderScene() {
    RectTransformUI* root = w.MakeRect("Slider", canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 20});
    root->gameObject()->AddComponent<UIImage>();
    RectTransformUI* area = w.MakeRect("Fill Area", root->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Both x anchors start at 0, giving a fill of no width. The slider widens it by moving
    // anchorMax.x, which the tests read back.
    fill = w.MakeRect("Fill", area->gameObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill->gameObject()->AddComponent<UIImage>();
    slider = root->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    // Reads the value inside the callback, so the slider has to store the new value before it
    // notifies.
    slider->onValueChanged.AddListener(this, [this] { seen.push_back(slider->value()); });
  }
};

TEST(SliderTest, SetValueNotifiesWithoutNotifyDoesNot) {
  SliderScene s;
  s.slider->set_value(0.3f);
  s.slider->SetValueWithoutNotify(0.8f);
  EXPECT_FLOAT_EQ(s.slider->value(), 0.8f);
  // Compared with the 0.8 that was set silently, so only the 0.3 and the clamped 1.0 end up in the
  // list.
  s.slider->set_value(0.8f);  // no change, no call
  s.slider->set_value(5.0f);  // clamped to the range
  ASSERT_EQ(s.seen.size(), 2u);
  EXPECT_FLOAT_EQ(s.seen[0], 0.3f);
  EXPECT_FLOAT_EQ(s.seen[1], 1.0f);
  EXPECT_FLOAT_EQ(s.fill->anchorMax.x, 1.0f);
}

TEST(SliderTest, RangeWholeNumbersAndNormalizedValue) {
  SliderScene s;
  s.slider->minValue = 0;
  s.slider->maxValue = 100;
  s.slider->set_value(42.4f);
  EXPECT_FLOAT_EQ(s.slider->normalizedValue(), 0.424f);
  EXPECT_FLOAT_EQ(s.fill->anchorMax.x, 0.424f);
  s.slider->wholeNumbers = true;
  s.slider->set_value(42.6f);
  EXPECT_FLOAT_EQ(s.slider->value(), 43.0f);
  // A quarter of the 0 to 100 range is 25; the 2.0 below is past the end and stops at 100.
  s.slider->set_normalizedValue(0.25f);
  EXPECT_FLOAT_EQ(s.slider->value(), 25.0f);
  s.slider->set_normalizedValue(2.0f);
  EXPECT_FLOAT_EQ(s.slider->value(), 100.0f);
  // An empty range: the normalized value must be 0 and not a division by zero. The value reads 7
  // with no further set call, although 100 was set last.
  s.slider->minValue = s.slider->maxValue = 7;
  EXPECT_FLOAT_EQ(s.slider->normalizedValue(), 0.0f);
  EXPECT_FLOAT_EQ(s.slider->value(), 7.0f);
}

TEST(SliderTest, PressAndDragSetTheValue) {
  SliderScene s;
  s.w.MoveTo(150, s.w.WinY(110));
  s.w.Frame();
  s.w.Down(150, s.w.WinY(110));  // a quarter along the 200-wide track
  s.w.Frame();
  EXPECT_NEAR(s.slider->value(), 0.25f, 1e-4f);
  // The pointer has left the slider's rectangle, but the drag goes on: (400 - 100) / 200 is 1.5,
  // clamped to 1.
  s.w.MoveTo(400, s.w.WinY(300));  // far past the end while held
  s.w.Frame();
  EXPECT_FLOAT_EQ(s.slider->value(), 1.0f);
  s.w.Up(400, s.w.WinY(300));
  s.w.Frame();
  // This is the left end of the track, so a drag that had not ended would pull the value down to
  // 0.
  s.w.MoveTo(100, s.w.WinY(110));  // not held: no change
  s.w.Frame();
  EXPECT_FLOAT_EQ(s.slider->value(), 1.0f);
  EXPECT_EQ(s.seen.size(), 2u);
}

TEST(UiEvents, AStillPointerOverAnUnchangedUiIsNotHitTestedAgain) {
  Scene s;
  std::vector<std::string> log;
  int clicks = 0;
  // The fillers start at x 500, well away from the pointer at (150, 150), and share one counter
  // with the button made later.
  for (int i = 0; i < 50; ++i) s.MakeButton("Filler", s.canvas->gameObject(), {500, 10.0f * i, 20, 8}, &clicks);
  s.w.MoveTo(150, s.w.WinY(150));
  s.w.Frame();
  const int afterMove = s.events->HitTestFrames();
  s.w.Frame(20);
  EXPECT_EQ(s.events->HitTestFrames(), afterMove);

  // A panel shown under the still pointer is entered at once.
  Button* shown = s.MakeButton("Shown", s.canvas->gameObject(), {100, 100, 100, 100}, &clicks);
  // Hidden before the next frame runs, so activating it later is the only change under the still
  // pointer.
  shown->gameObject()->SetActive(false);
  s.w.Frame();
  auto* rec = shown->gameObject()->AddComponent<Recorder>();
  rec->log = &log;
  shown->gameObject()->SetActive(true);
  s.w.Frame();
  EXPECT_EQ(log, std::vector<std::string>{"enter Shown"});
  // Holding the button down without moving costs nothing either; the press and
  // the release land on what is there.
  s.w.Down(150, s.w.WinY(150));
  s.w.Frame();
  // Read after the press frame, so only the ten held frames are measured.
  const int afterDown = s.events->HitTestFrames();
  s.w.Frame(10);
  EXPECT_EQ(s.events->HitTestFrames(), afterDown);
  s.w.Up(150, s.w.WinY(150));
  s.w.Frame();
  // Exactly one also shows that no filler took a click, since they all add to this counter.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log.back(), "click Shown");
  // Hidden again: the pointer leaves it without moving.
  shown->gameObject()->SetActive(false);
  s.w.Frame();
  s.w.Frame();
  EXPECT_EQ(s.events->hoveredObject(), nullptr);
}

}  // namespace
}  // namespace hw
