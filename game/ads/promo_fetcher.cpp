#include "game/ads/promo_fetcher.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/net/image_decode.h"
#include "engine/net/picture_job.h"
#include "engine/net/url_opener.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"

namespace hw {

std::string PromoFetcher::Reflink() const { return "?utm_source=Rode5Zavu&utm_medium=" + gameNameRef + "_QRX"; }

void PromoFetcher::Start() {
  // No server set: nothing to ask, and a request that can only fail would show
  // as a failed load in a browser's console on every start.
  if (IsPlaceholderAddress(apiUrl)) {
    Log::Info("[PromoFetcher] no promotion server is set: showing the fallback banner");
    ShowFallback();
    return;
  }
  StartRoutine(FetchPromoById(promoId));
}

bool PromoFetcher::IsPlaceholderAddress(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return false;
  std::string_view host = url.substr(scheme + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  if (const size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
  host = host.substr(0, host.find(':'));
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  std::string lower(host);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  constexpr std::string_view kReserved = ".invalid";
  return lower == "invalid" || (lower.size() > kReserved.size() &&
                                lower.compare(lower.size() - kReserved.size(), kReserved.size(), kReserved) == 0);
}

HttpLimits PromoFetcher::Limits(std::size_t maxBytes) const {
  HttpLimits limits;
  limits.maxBytes = maxBytes;
  // Values must lie strictly between 0.05 and 120; others, NaN included, become 10 seconds.
  const float seconds = requestTimeoutSeconds > 0.05f && requestTimeoutSeconds < 120.0f ? requestTimeoutSeconds : 10.0f;
  limits.totalTimeoutMs = static_cast<long>(seconds * 1000.0f);
  // Connecting gets at most 5000 ms and never more than the total: 10 seconds gives 5000, 3
  // seconds gives 3000.
  limits.connectTimeoutMs = limits.totalTimeoutMs < 5000 ? limits.totalTimeoutMs : 5000;
  return limits;
}

Routine PromoFetcher::FetchPromoById(int id) {
  const HttpLimits limits = Limits(kRecordBytes);
  // Released when the routine ends, whichever way it ends.
  HttpRequest request(apiUrl + "?id=" + std::to_string(id), limits);
  // The reference stays valid across the wait because request lives in the coroutine's frame.
  co_await WaitUntil([&request] { return request.Done(); });
  const HttpResult& result = request.Result();
  if (result.status != HttpStatus::Succeeded) {
    Log::Warning("Promosyon verisi çekilemedi: " + result.error);
    ShowFallback();
    co_return;
  }
  Promo promo;
  switch (ReadPromo(result.BodyText(), &promo)) {
    case PromoRead::Record:
      // A record without a title counts as no promotion and leaves the switch for the fallback
      // below, as NoRecord does.
      if (!promo.promo_title.empty()) {
        ShowPromo(promo);
        co_return;
      }
      break;
    case PromoRead::NoRecord:
      break;
    case PromoRead::Malformed:
      Log::Warning("JSON parse hatası veya beklenmeyen veri.");
      ShowFallback();
      co_return;
  }
  Log::Warning("API'den promosyon gelmedi.");
  ShowFallback();
}

std::string PromoFetcher::CutTitle(const std::string& title) {
  if (title.size() <= kTitleBytes) return title;
  // At a character's first byte, so no UTF-8 sequence is split.
  std::size_t end = kTitleBytes;
  while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
  return title.substr(0, end) + "\u2026";
}

void PromoFetcher::ShowPromo(const Promo& promo) {
  if (Text* title = titleText.Get()) {
    // The server's title may be any length: cut, and kept inside its box.
    title->text = CutTitle(promo.promo_title);
    title->clip = true;
  }
  if (!promoImage) return;
  StartRoutine(LoadImage(promo.promo_thumbnail));
  // Plain concatenation, even when the link already carries a query.
  currentPromoLink = promo.promo_link + Reflink();
  AddImageClickListener();
}

void PromoFetcher::ShowFallback() {
  if (Text* title = titleText.Get()) title->text = fallbackTitle;
  UIImage* image = promoImage.Get();
  if (!image) return;
  if (fallbackImageSprite) {
    image->sprite = fallbackImageSprite;
  } else if (!IsPlaceholderAddress(fallbackImageUrl)) {
    StartRoutine(LoadImage(fallbackImageUrl));
  }
  currentPromoLink = fallbackLink;
  AddImageClickListener();
}

void PromoFetcher::AddImageClickListener() {
  UIImage* image = promoImage.Get();
  if (!image) return;
  GameObject* go = image->gameObject();
  Button* button = go->GetComponent<Button>();
  if (!button) button = go->AddComponent<Button>();
  // Keeps one click from opening the page twice after repeated setup. It also removes listeners
  // that others added to an existing button.
  button->onClick.RemoveAllListeners();
  // The button may outlive this component (another scene object): it holds a handle.
  Ref<PromoFetcher> self(this);
  button->onClick.AddListener(this, [self] {
    if (PromoFetcher* f = self.Get()) f->OnPromoImageClicked();
  });
}

void PromoFetcher::OnPromoImageClicked() {
  // The link is read at click time, so the handler follows later changes to it.
  if (currentPromoLink.empty()) return;
  OpenUrl(currentPromoLink);
}

Routine PromoFetcher::LoadImage(std::string url) {
  const HttpLimits limits = Limits(kPictureBytes);
  HttpRequest request(url, limits);
  co_await WaitUntil([&request] { return request.Done(); });
  const HttpResult& result = request.Result();
  if (result.status != HttpStatus::Succeeded) co_return;
  ImageLimits caps;
  caps.maxWidth = caps.maxHeight = kPictureMaxSide;
  // Decoded on a thread of its own: a hostile picture never holds up a frame.
  PictureJob job(std::vector<std::uint8_t>(result.body.begin(), result.body.end()), caps);
  request = HttpRequest();  // the answer's bytes are the job's now
  co_await WaitUntil([&job] { return job.Done(); });
  if (!job.Ok()) co_return;
  const Image picture = job.TakeImage();
  auto texture = Texture::FromImage(picture);
  if (!texture) co_return;
  UIImage* image = promoImage.Get();
  if (!image) co_return;
  // The whole texture, centred.
  image->sprite = Sprite::FromTexture(std::move(texture), "promo");
}

}  // namespace hw
