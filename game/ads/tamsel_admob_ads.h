#pragma once
// The advertisement controller: one per process, kept across scene loads. It
// starts the advertisement package, shows interstitials where run control asks for
// them and rewarded advertisements for revivals, doubled rewards and advertisement
// skins, and turns the package's callbacks into six events.
//
// Rewarded callers: remove every code listener of rewardFinish and rewardFailed,
// attach one action to both, then call ShowRewardedAd(). The reward is granted
// whether the advertisement was watched, was not ready or failed to show; one closed
// before its end raises neither event, so the caller's action stays attached unrun.
//
//   if (auto* ads = Tamsel_AdmobAds::intance()) {
//     ads->rewardFinish.RemoveAllListeners(); ads->rewardFailed.RemoveAllListeners();
//     ads->rewardFinish.AddListener(this, [this] { Revive(); });
//     ads->rewardFailed.AddListener(this, [this] { Revive(); });
//     ads->ShowRewardedAd();
//   }
//
// Interstitial callers only call ShowInterstitialAd() and go on at once (a scene load
// requested in the same frame waits under the card, which survives it).
//
// reward() sets the time scale to 1 BEFORE it raises rewardFinish: a handler that
// freezes the game again (the revival waits frozen for the next input) keeps its 0.
//
// The package is the process-wide one (ads::Ads::Current()); without one nothing is
// ever available. The unit identifiers are settings for a network package; the
// controller itself does not read them.
#include <string>

#include "engine/core/component.h"
#include "engine/scene/registry.h"

namespace hw {

class Tamsel_AdmobAds : public Component {
 public:
  // The live controller (the name is spelt so on purpose), or null.
  static Tamsel_AdmobAds* intance();

  CallList rewardFinish;       // a rewarded advertisement was watched to the end
  CallList fullscreenFinish;   // kept for listeners set in scenes; never raised
  CallList rewardFailed;       // a rewarded advertisement was not ready or failed to show
  CallList OpenFullscreenAd;   // an interstitial opened
  CallList CloseFullscreenAd;  // an interstitial closed
  CallList ErrorFullscreenAd;  // an interstitial was not ready or failed to open
  std::string _adUnitId;
  std::string _adUnitIdRewarded;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadInterstitialAd();
  void ShowInterstitialAd();
  void OnInterstitialClosed();
  void OnInterstitialFailedToShow(const std::string& error);
  void OnInterstitialShown();
  void LoadRewardedAd();
  void ShowRewardedAd();
  void OnRewardedAdCompleted(bool completed);
  void OnRewardedAdFailedToShow(const std::string& error);
  void OnRewardVideoShown();
  void reward();
  void OnRewardGame();
};

}  // namespace hw
