/*
 * Ties the names used in scene files to four component classes: the promotion banner, two link
 * components and the platform detector. Each chain lists what a scene can set or call by name, so
 * the strings must stay as the scenes spell them.
 */
#include "game/ads/register_promo_types.h"

#include "engine/scene/registry.h"
#include "game/ads/link.h"
#include "game/ads/platform_detector.h"
#include "game/ads/promo_fetcher.h"

namespace hw {

void RegisterPromoTypes() {
  using P = PromoFetcher;
  // FetchPromoById, ShowPromo and LoadImage take arguments and are not listed, so they are reached
  // from code and not by name from a scene.
  Registry::Register<P>("PromoFetcher")
      .Field("apiUrl", &P::apiUrl)
      .Field("promoId", &P::promoId)
      .Field("gameNameRef", &P::gameNameRef)
      .Field("fallbackTitle", &P::fallbackTitle)
      .Field("fallbackImageUrl", &P::fallbackImageUrl)
      .Field("fallbackImageSprite", &P::fallbackImageSprite)
      .Field("fallbackLink", &P::fallbackLink)
      .Field("titleText", &P::titleText)
      .Field("promoImage", &P::promoImage)
      .Field("currentPromoLink", &P::currentPromoLink)
      .Field("requestTimeoutSeconds", &P::requestTimeoutSeconds)
      .Op("ShowFallback", &P::ShowFallback)
      .Op("OnPromoImageClicked", &P::OnPromoImageClicked);

  Registry::Register<Link>("Link")
      .Field("homePageUrl", &Link::homePageUrl)
      .Field("game1PageUrl", &Link::game1PageUrl)
      .Field("game2PageUrl", &Link::game2PageUrl)
      .Op("OpenAds", &Link::OpenAds)
      .Op("CloseAds", &Link::CloseAds)
      .Op("Game2ST", &Link::Game2ST)
      .Op("Game1SP", &Link::Game1SP)
      .Op("QRXButton", &Link::QRXButton);

  Registry::Register<ButtonURL>("ButtonURL").Field("url", &ButtonURL::url).Op("OpenURL", &ButtonURL::OpenURL);

  // The scene name joins namespace and class with a dot, so scenes must write it that way and not
  // with the C++ colons.
  Registry::Register<QV::PlatformDetector>("QV.PlatformDetector")
      .Op("DetectPlatform", &QV::PlatformDetector::DetectPlatform);
}

}  // namespace hw
