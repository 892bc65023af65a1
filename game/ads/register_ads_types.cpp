/*
 * Makes the advertisement controller known to the scene registry by tying one type name and a set
 * of field and operation names to members of the class. Scene files refer to these strings, so
 * changing one here breaks the scenes that use it, while a C++ member can be renamed if its string
 * stays.
 */
#include "game/ads/register_ads_types.h"

#include "engine/scene/registry.h"
#include "game/ads/tamsel_admob_ads.h"

namespace hw {

void RegisterAdsTypes() {
  // Later calls return at the flag, so several start-up paths may each ask for the registration
  // and it still runs once per process.
  static bool done = false;
  if (done) return;
  done = true;
  using A = Tamsel_AdmobAds;
  Registry::Register<A>("Tamsel_AdmobAds")
      .Field("rewardFinish", &A::rewardFinish)
      .Field("fullscreenFinish", &A::fullscreenFinish)
      .Field("rewardFailed", &A::rewardFailed)
      .Field("OpenFullscreenAd", &A::OpenFullscreenAd)
      .Field("CloseFullscreenAd", &A::CloseFullscreenAd)
      .Field("ErrorFullscreenAd", &A::ErrorFullscreenAd)
      .Field("_adUnitId", &A::_adUnitId)
      .Field("_adUnitIdRewarded", &A::_adUnitIdRewarded)
      .Op("LoadInterstitialAd", &A::LoadInterstitialAd)
      .Op("ShowInterstitialAd", &A::ShowInterstitialAd)
      .Op("OnInterstitialClosed", &A::OnInterstitialClosed)
      .Op("OnInterstitialFailedToShow", &A::OnInterstitialFailedToShow)
      .Op("OnInterstitialShown", &A::OnInterstitialShown)
      .Op("LoadRewardedAd", &A::LoadRewardedAd)
      .Op("ShowRewardedAd", &A::ShowRewardedAd)
      .Op("OnRewardedAdCompleted", &A::OnRewardedAdCompleted)
      .Op("OnRewardedAdFailedToShow", &A::OnRewardedAdFailedToShow)
      .Op("OnRewardVideoShown", &A::OnRewardVideoShown)
      .Op("reward", &A::reward)
      .Op("OnRewardGame", &A::OnRewardGame);
}

}  // namespace hw
