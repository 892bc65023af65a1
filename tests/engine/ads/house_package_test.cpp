// The house package: the card's clock and rules, its look on the canvas stack, its
// input (pointer, touch, keys), the gap between interstitials and scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ads/ad_package.h"
#include "engine/ads/house_ad_package.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_types.h"
#include "tests/support/world_fixture.h"

namespace hw::ads {
namespace {

TEST(HouseCardTimer, CountdownAndCloseRulesByKind) {
  struct Case {
    AdKind kind;
    float elapsed;
    int shown;
    bool canClose, canCloseEarly, completed;
  };
  const Case cases[] = {
      {AdKind::Interstitial, 0.0f, 5, false, false, false}, {AdKind::Interstitial, 0.2f, 5, false, false, false},
      {AdKind::Interstitial, 1.0f, 4, false, false, false}, {AdKind::Interstitial, 4.99f, 1, false, false, false},
      {AdKind::Interstitial, 5.0f, 0, true, true, true},     {AdKind::Interstitial, 9.0f, 0, true, true, true},
      {AdKind::Rewarded, 0.0f, 5, false, true, false},       {AdKind::Rewarded, 4.5f, 1, false, true, false},
      {AdKind::Rewarded, 5.0f, 0, true, true, true},
  };
  for (const Case& c : cases) {
    HouseCardTimer t;
    t.kind = c.kind;
    t.seconds = 5.0f;
    t.Advance(c.elapsed);
    // If this were subtracted, the 5.0 s rows would fall back to 2 s elapsed, show 3 and lose
    // their right to close.
    t.Advance(-3.0f);  // time never runs backwards
    SCOPED_TRACE(std::to_string(c.elapsed) + (c.kind == AdKind::Rewarded ? " rewarded" : " interstitial"));
    EXPECT_EQ(t.ShownSeconds(), c.shown);
    EXPECT_EQ(t.CanClose(), c.canClose);
    EXPECT_EQ(t.CanCloseEarly(), c.canCloseEarly);
    EXPECT_EQ(t.Completed(), c.completed);
  }
}

// Two clocks are at work here. The card's countdown moves with the frames that Step runs, while
// the gap between interstitials is measured on `now`, which changes only when a test adds to it. A
// test can therefore run a card to its end without using up any of the gap.
class HousePackageTest : public test::WorldTest {
 public:
  HousePackageTest() {
    RegisterUiTypes();
    HouseAdSettings s;
    s.interstitialSeconds = 2.0f;
    s.rewardedSeconds = 3.0f;
    // The clock reads this fixture's `now`, so the package must not be asked for the time once the
    // fixture is gone. Ads takes ownership below and the raw pointer stays usable until
    // Ads::Use(nullptr) in the destructor.
    auto p = std::make_unique<HouseAdPackage>(s, [this] { return now; });
    package = p.get();
    Ads::Use(std::move(p));
    Ads::InstallSuspension(*world);
    package->Initialise();
    // Initialise ran at 100, so the clock now reads 280, exactly the 180 s after which an
    // interstitial is offered.
    now += 180.0;  // past the quiet start of play: interstitials are offered
    // Queued input is handed over inside the Input stage and then cleared, so it is given once.
    // The tests depend on this stage still running while a card suspends the world.
    world->AddHook(FrameStage::Input, [this] {
      if (pending) {
        pending();
        pending = nullptr;
      }
    });
  }
  ~HousePackageTest() override {
    // The package and the input state are both global. Removing the one and releasing the other
    // keeps a card or a held key from reaching the next test.
    Ads::Use(nullptr);
    Input::State().ReleaseAll();
  }

  // Searches the card's tree depth first, the root included, and returns null when no card is up
  // or no object has that name.
  GameObject* Child(const char* name) const {
    GameObject* card = package->Card();
    if (!card) return nullptr;
    // Held in a std::function so that the lambda can call itself on the children.
    std::function<GameObject*(GameObject*)> find = [&](GameObject* g) -> GameObject* {
      if (g->name() == name) return g;
      for (Transform* c : g->transform()->children())
        if (GameObject* f = find(c->gameObject())) return f;
      return nullptr;
    };
    return find(card);
  }
  // A missing countdown and an inactive one read the same, as "(hidden)".
  std::string Countdown() const {
    GameObject* g = Child("Countdown");
    if (!g || !g->activeInHierarchy()) return "(hidden)";
    return g->GetComponentInChildren<Text>()->text;
  }
  bool Shown(const char* name) const {
    GameObject* g = Child(name);
    return g && g->activeInHierarchy();
  }
  // Window pixels (y down) of the middle of a card element.
  Vec2 WindowPointOf(const char* name) const {
    // The element must exist, so a card has to be showing. Screen rectangles measure y from the
    // bottom and pointer input from the top, hence the flip: on a screen 720 high, an element at y
    // 100 with height 40 has its middle at 120, which is 600 in window pixels.
    UiRect r = Child(name)->GetComponent<RectTransformUI>()->ScreenRect();
    float h = static_cast<float>(UiSystem::Current().ScreenHeight());
    return {r.x + r.width / 2, h - (r.y + r.height / 2)};
  }
  // Input given during the next frame, after its edges are cleared.
  void Next(std::function<void()> input) {
    // Delivering input costs one frame of 0.25 s, so PressOn and Key, with a press and a release
    // each, take 0.5 s off a running countdown.
    pending = std::move(input);
    Step(1, 0.25f);
  }
  void PressOn(const char* name) {
    // Worked out once, before the press, so the release does not need the card to be there still.
    Vec2 p = WindowPointOf(name);
    Next([p] { Input::State().PointerDown(p.x, p.y); });
    Next([p] { Input::State().PointerUp(p.x, p.y); });
  }
  void Key(KeyCode k) {
    Next([k] { Input::State().KeyDown(k); });
    Next([k] { Input::State().KeyUp(k); });
  }

  double now = 100.0;
  HouseAdPackage* package = nullptr;
  std::function<void()> pending;
};

TEST_F(HousePackageTest, InterstitialCountsDownThenOnlyTheCloseButtonOrEnterEndsIt) {
  int closed = 0;
  ASSERT_TRUE(package->InterstitialAvailable());
  package->ShowInterstitial([&] { ++closed; });
  ASSERT_NE(package->Card(), nullptr);
  EXPECT_TRUE(Ads::Covering());
  EXPECT_EQ(Countdown(), "2");
  EXPECT_FALSE(Shown("Close"));
  EXPECT_FALSE(Shown("Skip"));  // an interstitial cannot be skipped
  Step(2, 0.25f);
  EXPECT_EQ(Countdown(), "2");  // 1.5 s left
  Step(2, 0.25f);
  EXPECT_EQ(Countdown(), "1");  // 1 s left
  // Escape and Return take four frames between them, which uses up the last second. The press of
  // Return falls before the end and must not count later, so nothing has closed when they are
  // done. A new press is needed once Close is shown.
  Key(KeyCode::Escape);  // too early: nothing
  Key(KeyCode::Return);  // pressed with 0.5 s left
  EXPECT_EQ(closed, 0);
  Step(1, 0.25f);
  EXPECT_EQ(Countdown(), "(hidden)");
  EXPECT_TRUE(Shown("Close"));
  Key(KeyCode::Return);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Ads::Covering());
  EXPECT_EQ(package->Card(), nullptr);
}

TEST_F(HousePackageTest, CardDrawsAboveTheLoadingOverlayAndSurvivesTheSceneUnderIt) {
  // The overlay has a high sorting order and outlives scene loads, so the card has to beat it by
  // its own order and not because the overlay went away.
  GameObject* overlay = Make("LoadingCanvas");
  overlay->AddComponent<RectTransformUI>();
  overlay->AddComponent<Canvas>()->sortingOrder = 5000;
  world->DontDestroyOnLoad(overlay);
  Make("InTheScene");
  package->ShowInterstitial([] {});
  GameObject* card = package->Card();
  ASSERT_NE(card, nullptr);
  // Living in the persistent scene is what lets the card outlast the unloading of the scene below.
  EXPECT_EQ(card->scene(), world->PersistentScene());
  EXPECT_EQ(UiSystem::Current().CanvasesInDrawOrder().back(), card->GetComponent<Canvas>());
  // The scene the interstitial was shown over goes away; the card does not.
  world->UnloadSceneNow(scene);
  // Nine frames make 2.25 s, just past the 2 s countdown, so the card is not merely present but
  // still running.
  Step(9, 0.25f);
  ASSERT_EQ(package->Card(), card);
  EXPECT_TRUE(Shown("Close"));
}

TEST_F(HousePackageTest, RewardedCompletesOnlyWhenItsCountdownRanOut) {
  struct Case {
    const char* how;
    float secondsFirst;
    std::function<void(HousePackageTest&)> close;
    bool completed;
  };
  // Rewarded cards last 3 s here. The early cases stay short of that even with the 0.5 s that the
  // key or press itself takes.
  const Case cases[] = {
      {"skip button early", 1.0f, [](HousePackageTest& t) { t.PressOn("Skip"); }, false},
      {"escape early", 0.5f, [](HousePackageTest& t) { t.Key(KeyCode::Escape); }, false},
      {"close button at the end", 3.0f, [](HousePackageTest& t) { t.PressOn("Close"); }, true},
      {"escape at the end", 3.0f, [](HousePackageTest& t) { t.Key(KeyCode::Escape); }, true},
      {"touch on close at the end", 3.0f,
       [](HousePackageTest& t) {
         Vec2 p = t.WindowPointOf("Close");
         t.Next([p] { Input::State().TouchDown(7, p.x, p.y); });
         t.Next([p] { Input::State().TouchUp(7, p.x, p.y); });
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    int calls = 0;
    // Starts as the opposite of what is expected, so a callback that never runs cannot pass for a
    // right answer.
    bool result = !c.completed;
    // Rewarded cards are not held back by the gap, so all five cases can run in a row without
    // moving `now`.
    ASSERT_TRUE(package->RewardedAvailable());
    package->ShowRewarded([&](bool done) {
      ++calls;
      result = done;
    });
    EXPECT_EQ(Shown("Skip"), true);
    StepSeconds(c.secondsFirst, 0.25f);
    // Skip and Close change places when the countdown ends; the two are never expected together.
    EXPECT_EQ(Shown("Skip"), !c.completed);
    EXPECT_EQ(Shown("Close"), c.completed);
    c.close(*this);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, c.completed);
    EXPECT_FALSE(Ads::Covering());
    Step(1, 0.25f);
  }
}

TEST_F(HousePackageTest, PressesOutsideTheButtonsDoNothing) {
  int calls = 0;
  package->ShowRewarded([&](bool) { ++calls; });
  // The full countdown has run, so Close is on screen and a press could end the card. The point
  // near the window's corner misses it.
  StepSeconds(3.0f, 0.25f);
  Next([] { Input::State().PointerDown(5, 5); });
  Next([] { Input::State().PointerUp(5, 5); });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Ads::Covering());
}

TEST_F(HousePackageTest, NoSecondInterstitialWithinThreeMinutes) {
  package->ShowInterstitial([] {});
  StepSeconds(2.0f, 0.25f);
  Key(KeyCode::Return);
  ASSERT_FALSE(Ads::Covering());
  // The card was shown at the same value of `now`, since stepping frames does not change it. 179 s
  // later is still too soon, and one more second makes it exactly 180.
  now += 179.0;
  EXPECT_FALSE(package->InterstitialAvailable());
  EXPECT_TRUE(package->RewardedAvailable());  // rewarded ones are the player's choice
  int closed = 0;
  package->ShowInterstitial([&] { ++closed; });  // asked anyway: nothing shows, answered at once
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Ads::Covering());
  now += 1.0;
  EXPECT_TRUE(package->InterstitialAvailable());
}

TEST_F(HousePackageTest, NoInterstitialInTheFirstThreeMinutesOfPlay) {
  HouseAdSettings settings;
  // A second package, not installed in Ads, whose quiet period starts at its own Initialise and
  // not at the fixture's.
  HouseAdPackage fresh(settings, [this] { return now; });
  fresh.Initialise();
  EXPECT_FALSE(fresh.InterstitialAvailable());  // the game opens on its menu, not on a card
  EXPECT_FALSE(fresh.InterstitialDue());        // held back by the pacing, nothing failed
  EXPECT_TRUE(fresh.RewardedAvailable());
  now += 180.0;
  EXPECT_TRUE(fresh.InterstitialAvailable());
  EXPECT_TRUE(fresh.InterstitialDue());
}

TEST_F(HousePackageTest, WithoutItsTemplateNothingIsAvailable) {
  HouseAdSettings s;
  s.cardTemplate = "NoSuchCard";
  HouseAdPackage missing(s);
  missing.Initialise();
  EXPECT_TRUE(log.ContainsSubstring("NoSuchCard"));
  EXPECT_FALSE(missing.InterstitialAvailable());
  EXPECT_FALSE(missing.RewardedAvailable());
  // Starts true so that the false below can only have come from the callback, which must answer
  // even though no card can be built.
  bool done = true;
  missing.ShowRewarded([&](bool d) { done = d; });
  EXPECT_FALSE(done);
  EXPECT_FALSE(missing.Covering());
}

}  // namespace
}  // namespace hw::ads
