#include "game/ads/tamsel_admob_ads.h"

#include "engine/ads/ad_package.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/single_instance.h"

namespace hw {

Tamsel_AdmobAds* Tamsel_AdmobAds::intance() { return SingleInstance<Tamsel_AdmobAds>::Get(); }

void Tamsel_AdmobAds::Awake() {
  // A second controller, for instance from a scene loaded again, fails the claim and destroys its
  // own object. The return keeps it from being marked to survive scene loads.
  if (!SingleInstance<Tamsel_AdmobAds>::Claim(this)) {
    Destroy(gameObject());
    return;
  }
  DontDestroyOnLoad(gameObject());
}

void Tamsel_AdmobAds::Start() {
  if (ads::AdPackage* package = ads::Ads::Current()) {
    package->Initialise();
    // The first interstitial is asked for at once, without asking whether one is there.
    Ref<Tamsel_AdmobAds> self(this);
    package->ShowInterstitial([self] {
      // The callback holds a Ref instead of a bare this, because the advertisement may outlast the
      // controller. Once the controller is gone Get() gives null and the close is ignored.
      if (Tamsel_AdmobAds* ads = self.Get()) ads->OnInterstitialClosed();
    });
  }
  Log::Info("Ads Initialization");
}

void Tamsel_AdmobAds::OnDestroy() { SingleInstance<Tamsel_AdmobAds>::Release(this); }

void Tamsel_AdmobAds::LoadInterstitialAd() { Log::Info("Loading the interstitial ad."); }

void Tamsel_AdmobAds::ShowInterstitialAd() {
  ads::AdPackage* package = ads::Ads::Current();
  if (package && package->InterstitialAvailable()) {
    Log::Info("Showing interstitial ad.");
    Ref<Tamsel_AdmobAds> self(this);
    package->ShowInterstitial([self] {
      if (Tamsel_AdmobAds* ads = self.Get()) ads->OnInterstitialClosed();
    });
  } else {
    // Held back by the package's pacing is the normal case between runs, not a
    // failure: an information line, not an error (the event is the same).
    if (package && !package->InterstitialDue()) Log::Info("Interstitial ad is not due yet.");
    else Log::Error("Interstitial ad is not ready yet.");
    ErrorFullscreenAd.Invoke();
  }
}

void Tamsel_AdmobAds::OnInterstitialClosed() {
  Log::Info("Interstitial ad full screen content closed.");
  CloseFullscreenAd.Invoke();
  LoadInterstitialAd();
}

void Tamsel_AdmobAds::OnInterstitialFailedToShow(const std::string& error) {
  Log::Error("Interstitial ad failed to open with error: " + error);
  ErrorFullscreenAd.Invoke();
}

void Tamsel_AdmobAds::OnInterstitialShown() {
  Log::Info("Interstitial ad full screen content opened.");
  OpenFullscreenAd.Invoke();
}

void Tamsel_AdmobAds::LoadRewardedAd() { Log::Info("Loading the rewarded ad."); }

void Tamsel_AdmobAds::ShowRewardedAd() {
  ads::AdPackage* package = ads::Ads::Current();
  if (package && package->RewardedAvailable()) {
    Log::Info("Showing rewarded ad.");
    Ref<Tamsel_AdmobAds> self(this);
    package->ShowRewarded([self](bool completed) {
      if (Tamsel_AdmobAds* ads = self.Get()) ads->OnRewardedAdCompleted(completed);
    });
  } else {
    Log::Error("Rewarded ad is not ready yet.");
    // A missing package and an advertisement that is not ready both end here, again inside the
    // call.
    rewardFailed.Invoke();
  }
}

void Tamsel_AdmobAds::OnRewardedAdCompleted(bool completed) {
  Log::Info("Rewarded ad completed. Reward the user.");
  if (!completed) return;  // closed early: neither event, the caller's action stays unrun
  reward();
  LoadRewardedAd();
}

void Tamsel_AdmobAds::OnRewardedAdFailedToShow(const std::string& error) {
  Log::Error("Rewarded ad failed to show with error: " + error);
  rewardFailed.Invoke();
}

void Tamsel_AdmobAds::OnRewardVideoShown() { Log::Info("Rewarded ad shown."); }

void Tamsel_AdmobAds::reward() {
  // The game may have been frozen for the advertisement; it runs again first, so a
  // handler that freezes it once more (the revival waits for the next input) holds.
  Time::setTimeScale(1.0f);
  rewardFinish.Invoke();
}

// Grants the reward without showing an advertisement, by the same two steps a completed one takes.
void Tamsel_AdmobAds::OnRewardGame() {
  reward();
  LoadRewardedAd();
}

}  // namespace hw
