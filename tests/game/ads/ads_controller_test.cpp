// The advertisement controller over a scripted package: one instance, the rewarded
// contract (listeners replaced, the reward on success and on failure alike, nothing
// on an early close), the time scale around the reward, and interstitials.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/ad_package.h"
#include "engine/ads/scripted_ad_package.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/ads/register_ads_types.h"
#include "game/ads/tamsel_admob_ads.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

// Ads::Use and the time scale are process-wide, so what a test sets outlives its world. The
// destructor takes the package out and puts the scale back to 1; otherwise a test that ends frozen
// at 0 would hand that to the next one.
class AdsControllerTest : public test::WorldTest {
 protected:
  AdsControllerTest() { RegisterAdsTypes(); }
  ~AdsControllerTest() override {
    ads::Ads::Use(nullptr);
    Time::setTimeScale(1.0f);
  }

  // Makes a scripted package the current one, replacing any earlier one even in the middle of a
  // test. The plan has to parse, because the result is dereferenced at once. Ads owns the package,
  // so the returned pointer is good only until the next Ads::Use.
  ads::ScriptedAdPackage* UsePlan(const char* plan) {
    auto p = std::make_unique<ads::ScriptedAdPackage>(*ads::ScriptedPlan::Parse(plan, nullptr));
    ads::ScriptedAdPackage* raw = p.get();
    ads::Ads::Use(std::move(p));
    ads::Ads::InstallSuspension(*world);
    return raw;
  }
  // The frame run here lets Start ask for its interstitial, so the log and the package's counts
  // already hold that request on return. If the plan has a show time, the screen is still covered
  // then.
  Tamsel_AdmobAds* MakeController(const char* name = "Tamsel_AdmobAds") {
    auto* c = Make(name)->AddComponent<Tamsel_AdmobAds>();
    Step();  // Start
    return c;
  }
  // What a revival does: every listener replaced by one action on both events.
  void AttachRevive(Tamsel_AdmobAds* ads) {
    // Without clearing first, an earlier caller's action would run beside the new one and events
    // would hold an extra entry.
    ads->rewardFinish.RemoveAllListeners();
    ads->rewardFailed.RemoveAllListeners();
    ads->rewardFinish.AddListener(this, [this] {
      events.push_back("finish");
      Time::setTimeScale(0.0f);  // the revived craft waits frozen for the next input
    });
    ads->rewardFailed.AddListener(this, [this] {
      events.push_back("failed");
      Time::setTimeScale(0.0f);
    });
  }

  std::vector<std::string> events;
};

TEST_F(AdsControllerTest, StartInitialisesAndAsksForAnInterstitialAtOnce) {
  ads::ScriptedAdPackage* p = UsePlan("ready");
  MakeController();
  EXPECT_EQ(p->initialiseCount(), 1);
  EXPECT_EQ(p->interstitialsShown(), 1);
  EXPECT_TRUE(log.Contains("Ads Initialization"));
  EXPECT_TRUE(log.Contains("Interstitial ad full screen content closed."));
  EXPECT_TRUE(log.Contains("Loading the interstitial ad."));
}

TEST_F(AdsControllerTest, ASecondControllerDestroysItselfAndTheFirstStaysAcrossScenes) {
  UsePlan("ready");
  Tamsel_AdmobAds* first = MakeController();
  EXPECT_EQ(Tamsel_AdmobAds::intance(), first);
  EXPECT_EQ(first->gameObject()->scene(), world->PersistentScene());
  world->UnloadSceneNow(scene);
  world->CreateScene("Next");
  MakeController("Second");
  Step();
  EXPECT_EQ(Tamsel_AdmobAds::intance(), first);
  EXPECT_EQ(world->FindByName("Second"), nullptr);
}

TEST_F(AdsControllerTest, ReadyRewardRaisesFinishAndTheHandlersFreezeHolds) {
  UsePlan("ready,complete");
  Tamsel_AdmobAds* ads = MakeController();
  // An earlier caller's action is gone once the next caller attaches its own.
  ads->rewardFinish.AddListener(&events, [this] { events.push_back("stale"); });
  // The stale action was added under another owner, &events instead of this, and still has to go:
  // clearing must not depend on who added a listener.
  AttachRevive(ads);
  Time::setTimeScale(0.0f);
  ads->ShowRewardedAd();
  EXPECT_EQ(events, std::vector<std::string>{"finish"});
  // reward() runs the game again first, so the handler's 0 is what stays.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(log.Contains("Showing rewarded ad."));
  EXPECT_TRUE(log.Contains("Rewarded ad completed. Reward the user."));
  EXPECT_TRUE(log.Contains("Loading the rewarded ad."));
}

TEST_F(AdsControllerTest, RewardWithoutAFreezingHandlerLeavesTheGameRunning) {
  UsePlan("ready,complete");
  Tamsel_AdmobAds* ads = MakeController();
  ads->rewardFinish.RemoveAllListeners();
  int granted = 0;
  ads->rewardFinish.AddListener(this, [&] { ++granted; });
  // Frozen beforehand, so the 1 read at the end comes from the reward itself, with no handler to
  // set it back.
  Time::setTimeScale(0.0f);
  ads->ShowRewardedAd();
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdsControllerTest, NotReadyRewardFailsAtOnceInTheSameCall) {
  for (const char* plan : {"not-ready", "none"}) {
    SCOPED_TRACE(plan);
    if (std::string(plan) == "none") ads::Ads::Use(nullptr);
    else UsePlan(plan);
    // The controller from the first pass lives on and a second one would destroy itself, so the
    // "none" pass reuses it; only the package beneath it changes.
    Tamsel_AdmobAds* ads = Tamsel_AdmobAds::intance() ? Tamsel_AdmobAds::intance() : MakeController();
    events.clear();
    log.Clear();
    AttachRevive(ads);
    Time::setTimeScale(1.0f);
    ads->ShowRewardedAd();
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(log.Count("Rewarded ad is not ready yet."), 1);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
  }
}

TEST_F(AdsControllerTest, ARewardClosedEarlyRaisesNothingAndKeepsTheAction) {
  UsePlan("ready,fail");
  Tamsel_AdmobAds* ads = MakeController();
  AttachRevive(ads);
  Time::setTimeScale(0.0f);
  ads->ShowRewardedAd();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ads->rewardFinish.ListenerCount(), 1u);
  EXPECT_EQ(ads->rewardFailed.ListenerCount(), 1u);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // This line is logged when the ad ends, rewarded or not, so it does not prove a grant. What
  // tells the two apart is the request for the next rewarded ad, logged after a reward and absent
  // here.
  EXPECT_TRUE(log.Contains("Rewarded ad completed. Reward the user."));
  EXPECT_FALSE(log.Contains("Loading the rewarded ad."));
}

TEST_F(AdsControllerTest, RewardAfterTheCardHasCoveredTheScreenForItsTime) {
  UsePlan("ready,complete,show=1");
  Tamsel_AdmobAds* ads = MakeController();
  AttachRevive(ads);
  // The interstitial asked for at the start covers the screen first: nothing else meanwhile.
  ASSERT_TRUE(ads::Ads::Covering());
  ads->ShowRewardedAd();
  EXPECT_EQ(events, std::vector<std::string>{"failed"});
  // Four frames of 0.25 s make up the card's one second. The failure action has just set the time
  // scale to 0, so the cover has to count unscaled time or it would stay up. The rewarded card
  // below follows the same sum: nothing at 0.75 s, the reward at 1 s.
  Step(4, 0.25f);
  ASSERT_FALSE(ads::Ads::Covering());
  events.clear();
  ads->ShowRewardedAd();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(ads::Ads::Covering());
  Step(3, 0.25f);
  EXPECT_TRUE(events.empty());
  Step(1, 0.25f);
  EXPECT_EQ(events, std::vector<std::string>{"finish"});
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(AdsControllerTest, InterstitialShownOrNotReady) {
  UsePlan("ready");
  Tamsel_AdmobAds* ads = MakeController();
  std::vector<std::string> seen;
  ads->CloseFullscreenAd.AddListener(this, [&] { seen.push_back("close"); });
  ads->ErrorFullscreenAd.AddListener(this, [&] { seen.push_back("error"); });
  ads->OpenFullscreenAd.AddListener(this, [&] { seen.push_back("open"); });
  ads->ShowInterstitialAd();
  // Comparing the whole list also shows that neither the error nor the open event is raised. The
  // close arrives within the call because this plan has no show time.
  EXPECT_EQ(seen, std::vector<std::string>{"close"});
  EXPECT_TRUE(log.Contains("Showing interstitial ad."));

  UsePlan("not-ready");
  seen.clear();
  ads->ShowInterstitialAd();
  EXPECT_EQ(seen, std::vector<std::string>{"error"});
  EXPECT_TRUE(log.Contains("Interstitial ad is not ready yet."));
}

// A package whose pacing holds the next interstitial back.
class PacedPackage : public ads::AdPackage {
 public:
  // Stays false in the test below, so the package reports its interstitial as both unavailable and
  // not due. The controller has to answer with the "not due" message, not the "not ready" one.
  bool due = false;
  void Initialise() override {}
  bool InterstitialAvailable() override { return due; }
  bool InterstitialDue() override { return due; }
  void ShowInterstitial(std::function<void()> closed) override { closed(); }
  bool RewardedAvailable() override { return false; }
  void ShowRewarded(std::function<void(bool)> finished) override { finished(false); }
  bool Covering() const override { return false; }
  void Frame(float) override {}
};

TEST_F(AdsControllerTest, AnInterstitialNotDueYetIsNoError) {
  ads::Ads::Use(std::make_unique<PacedPackage>());
  Tamsel_AdmobAds* ads = MakeController();
  std::vector<std::string> seen;
  ads->ErrorFullscreenAd.AddListener(this, [&] { seen.push_back("error"); });
  log.Clear();
  ads->ShowInterstitialAd();
  EXPECT_EQ(seen, std::vector<std::string>{"error"});  // callers go on as before
  EXPECT_TRUE(log.Contains("Interstitial ad is not due yet."));
  // Waiting for the pacing is ordinary, so no line may reach Error level, unlike a rewarded ad
  // that is not ready.
  for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace hw
