// The scripted package: its plans, its timing, and the world suspended under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/ad_package.h"
#include "engine/ads/scripted_ad_package.h"
#include "engine/core/component.h"
#include "engine/core/time.h"
#include "tests/support/world_fixture.h"

namespace hw::ads {
namespace {

TEST(ScriptedPlan, ParsesEveryWord) {
  struct Case {
    const char* text;
    bool ready;
    float readyAfter;
    bool completes;
    float show;
  };
  // Words are applied from left to right over the defaults, which the empty text shows: ready at
  // once, completed, no show time. In the last row "ready" sets the delay of 3 back to 0.
  const Case cases[] = {
      {"", true, 0, true, 0},
      {"ready,complete,show=0", true, 0, true, 0},
      {"not-ready", false, 0, true, 0},
      {"fail,show=2.5", true, 0, false, 2.5f},
      {"ready-after=3,complete", true, 3, true, 0},
      {"ready-after=3,ready", true, 0, true, 0},  // the later word wins
  };
  for (const Case& c : cases) {
    std::string error;
    auto plan = ScriptedPlan::Parse(c.text, &error);
    ASSERT_TRUE(plan) << c.text << ": " << error;
    EXPECT_EQ(plan->ready, c.ready) << c.text;
    EXPECT_FLOAT_EQ(plan->readyAfterSeconds, c.readyAfter) << c.text;
    EXPECT_EQ(plan->completes, c.completes) << c.text;
    EXPECT_FLOAT_EQ(plan->showSeconds, c.show) << c.text;
    // The text form reads back to the same plan.
    auto again = ScriptedPlan::Parse(plan->ToString(), &error);
    // The round trip compares the two text forms, so a field that ToString left out would go
    // unnoticed here.
    ASSERT_TRUE(again) << plan->ToString();
    EXPECT_EQ(again->ToString(), plan->ToString());
  }
}

TEST(ScriptedPlan, RefusesWhatItDoesNotKnow) {
  // In order: an unknown word, a missing value, a negative one, two that are not numbers, an empty
  // word between commas, and a number that is too large. A wholly empty text is fine, but an empty
  // word inside a list is not.
  for (const char* bad : {"readyy", "show=", "show=-1", "show=abc", "ready-after=x", "complete,,fail", "show=1e9"}) {
    std::string error;
    EXPECT_FALSE(ScriptedPlan::Parse(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(ScriptedPackage, AtOnceCallsBackInsideTheShowCall) {
  // With no show time both callbacks have run before the calls return. Frame is not called here,
  // and the clock stands still.
  ScriptedAdPackage p(*ScriptedPlan::Parse("ready,complete", nullptr), [] { return 0.0; });
  p.Initialise();
  std::vector<std::string> calls;
  p.ShowRewarded([&](bool done) { calls.push_back(done ? "completed" : "not completed"); });
  p.ShowInterstitial([&] { calls.push_back("closed"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"completed", "closed"}));
  EXPECT_FALSE(p.Covering());
  EXPECT_EQ(p.rewardedShown(), 1);
  EXPECT_EQ(p.interstitialsShown(), 1);
}

TEST(ScriptedPackage, NotReadyAndFailingPlans) {
  ScriptedAdPackage off(*ScriptedPlan::Parse("not-ready", nullptr), [] { return 0.0; });
  off.Initialise();
  EXPECT_FALSE(off.RewardedAvailable());
  EXPECT_FALSE(off.InterstitialAvailable());
  // Shared by both packages below: the refused show brings it to 1 and the failing one to 2, so a
  // missing or doubled callback shows up in the count.
  int results = 0;
  off.ShowRewarded([&](bool done) {
    EXPECT_FALSE(done);
    ++results;
  });
  EXPECT_EQ(results, 1);  // a show that cannot happen still calls back, once
  EXPECT_EQ(off.rewardedShown(), 0);

  // Unlike the package above, this one is ready and does show; its plan just reports the result as
  // not completed.
  ScriptedAdPackage failing(*ScriptedPlan::Parse("fail", nullptr), [] { return 0.0; });
  failing.ShowRewarded([&](bool done) {
    EXPECT_FALSE(done);
    ++results;
  });
  EXPECT_EQ(results, 2);
}

TEST(ScriptedPackage, ReadyAfterCountsFromInitialise) {
  double now = 10.0;
  ScriptedAdPackage p(*ScriptedPlan::Parse("ready-after=2", nullptr), [&] { return now; });
  p.Initialise();
  // Initialise ran at 10, so a delay of 2 ends at 12. 11.9 is too early, and 12.0 itself already
  // counts.
  now = 11.9;
  EXPECT_FALSE(p.RewardedAvailable());
  now = 12.0;
  EXPECT_TRUE(p.RewardedAvailable());
  EXPECT_TRUE(p.InterstitialAvailable());
}

TEST(ScriptedPackage, ShowTimeCoversTheScreenForThatLong) {
  // The clock is fixed at 0, so the show can end only through the time passed to Frame: two halves
  // make up the 1 s.
  ScriptedAdPackage p(*ScriptedPlan::Parse("show=1", nullptr), [] { return 0.0; });
  int completed = 0;
  // Adding the bool counts completed shows alone; a callback with false would leave the sum at 0.
  p.ShowRewarded([&](bool done) { completed += done; });
  EXPECT_TRUE(p.Covering());
  EXPECT_FALSE(p.RewardedAvailable());  // nothing more while one shows
  int second = 0;
  p.ShowInterstitial([&] { ++second; });  // asked anyway: answered at once
  EXPECT_EQ(second, 1);
  p.Frame(0.5f);
  EXPECT_TRUE(p.Covering());
  EXPECT_EQ(completed, 0);
  p.Frame(0.5f);
  EXPECT_FALSE(p.Covering());
  EXPECT_EQ(completed, 1);
}

// Counts its frames and fixed steps.
class Counter : public Component {
 public:
  int updates = 0;
  int fixed = 0;
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixed; }
};

// The time scale and the current package are global, so each test starts at normal speed and
// leaves no package behind.
class SuspensionTest : public test::WorldTest {
 protected:
  SuspensionTest() { Time::setTimeScale(1.0f); }
  ~SuspensionTest() override { Ads::Use(nullptr); }
};

TEST_F(SuspensionTest, NoWorldFrameRunsWhileAnAdvertisementCovers) {
  Ads::Use(std::make_unique<ScriptedAdPackage>(*ScriptedPlan::Parse("show=1", nullptr)));
  Ads::InstallSuspension(*world);
  auto* counter = Make("Counter")->AddComponent<Counter>();
  int renders = 0, uiRenders = 0, suspendedUiRenders = 0;
  world->AddHook(FrameStage::Render, [&] { ++renders; });
  // The UI stage runs too (the card is drawn there), told that the world is suspended.
  world->AddHook(FrameStage::RenderUi, [&] {
    ++uiRenders;
    // FrameSuspended is added as 0 or 1, which counts the UI frames drawn under the advertisement.
    suspendedUiRenders += world->FrameSuspended();
  });
  Step(3, 0.25f);
  // Values taken after three ordinary frames. The checks that follow compare with these, so they
  // do not depend on how many fixed steps a 0.25 s frame makes.
  int updates = counter->updates, fixed = counter->fixed;
  double time = Time::timeAsDouble(), unscaled = Time::unscaledTimeAsDouble();
  bool done = false;
  Ads::Current()->ShowRewarded([&](bool) { done = true; });
  ASSERT_TRUE(Ads::Covering());
  Step(3, 0.25f);  // 0.75 s of real time: still covered
  EXPECT_FALSE(done);
  EXPECT_EQ(counter->updates, updates);
  EXPECT_EQ(counter->fixed, fixed);
  // Compared exactly rather than within a tolerance, because suspended frames must add nothing at
  // all to either clock.
  EXPECT_EQ(Time::timeAsDouble(), time);
  EXPECT_EQ(Time::unscaledTimeAsDouble(), unscaled);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  // Three ordinary frames and three suspended ones.
  EXPECT_EQ(renders, 6);  // the picture is still drawn
  EXPECT_EQ(uiRenders, 6);
  EXPECT_EQ(suspendedUiRenders, 3);
  EXPECT_FALSE(world->FrameSuspended());  // only during the suspended frame's drawing
  Step(1, 0.25f);  // the fourth quarter closes it; that frame is still the advertisement's
  EXPECT_TRUE(done);
  EXPECT_EQ(counter->updates, updates);
  Step(1, 0.25f);
  EXPECT_EQ(counter->updates, updates + 1);
  // A single frame's worth is added. The second spent under the advertisement is not caught up
  // afterwards.
  EXPECT_NEAR(Time::timeAsDouble(), time + 0.25, 1e-9);
}

TEST_F(SuspensionTest, WithoutPackageOrGateFramesRunAsEver) {
  auto* counter = Make("Counter")->AddComponent<Counter>();
  // Here the gate goes in before there is a package, and the one added later is not covering, so
  // in both halves two steps give two updates.
  Ads::InstallSuspension(*world);
  Step(2);
  EXPECT_EQ(counter->updates, 2);
  Ads::Use(std::make_unique<ScriptedAdPackage>(*ScriptedPlan::Parse("", nullptr)));
  Step(2);
  EXPECT_EQ(counter->updates, 4);
}

}  // namespace
}  // namespace hw::ads
