/*
 * Opens portal pages with the referral query appended, and tracks the Link that started last.
 */
#include "game/ads/link.h"

#include "engine/core/log.h"
#include "engine/net/url_opener.h"

namespace hw {

Link* Link::intance = nullptr;

void Link::Start() { intance = this; }

void Link::OnDestroy() {
  // Clears the pointer only if it still names this Link, so destroying an older one leaves a newer
  // one in place.
  if (intance == this) intance = nullptr;
}

void Link::OpenPage(const std::string& page) {
  if (page.empty()) {
    Log::Warning("[Link] No portal address is set for this button.");
    return;
  }
  OpenUrl(page + kReferral);
}

void Link::QRXButton() { OpenPage(homePageUrl); }
void Link::Game1SP() { OpenPage(game1PageUrl); }
void Link::Game2ST() { OpenPage(game2PageUrl); }

void ButtonURL::OpenURL(const std::string& address) { OpenUrl(address); }

}  // namespace hw
