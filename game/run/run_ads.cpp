/*
 * Passes advertisement requests to the controller, wrapping a reward's action in a check that its
 * owner still exists when an event arrives.
 */
#include "game/run/run_ads.h"

#include <string>

#include "engine/core/log.h"
#include "game/ads/tamsel_admob_ads.h"

namespace hw::run {

void ShowInterstitial() {
  if (Tamsel_AdmobAds* ads = Tamsel_AdmobAds::intance()) ads->ShowInterstitialAd();
}

void ShowRewarded(Object* owner, std::function<void()> action, const char* what) {
  Tamsel_AdmobAds* ads = Tamsel_AdmobAds::intance();
  if (!ads) {
    Log::Warning(std::string("No advertisement controller in this scene: ") + what + " granted without one");
    action();
    return;
  }
  Ref<Object> keep(owner);
  auto guarded = [keep, action] {
    if (keep.Get()) action();
  };
  // Both events are emptied first, otherwise an earlier request's action would run again with this
  // one.
  ads->rewardFinish.RemoveAllListeners();
  ads->rewardFinish.AddListener(owner, guarded);
  ads->rewardFailed.RemoveAllListeners();
  ads->rewardFailed.AddListener(owner, guarded);
  ads->ShowRewardedAd();
}

}  // namespace hw::run
