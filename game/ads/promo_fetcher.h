#pragma once
// The cross-promotion banner: a title and a clickable picture filled from one
// record of the promotion server, fetched once when the component starts. When
// the server cannot be reached, answers with an error or sends no usable record,
// the banner shows the configured fallback instead (with one warning saying
// why). A click opens the promoted link with this game's referral query.
//
// The requests run asynchronously (see engine/net/http_client.h); the routines
// resume on the main thread. Picture downloads may overlap: the last one to
// finish is shown. A failed picture download leaves the previous picture and
// logs nothing.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/net/http_client.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ads/promo.h"

namespace hw {

class PromoFetcher : public Component {
 public:
  // Settings: no real server is built in. The base address is scene data; the
  // defaults are placeholders on the reserved ".invalid" domain, which never
  // resolves: a banner left at a placeholder sends no request at all and shows
  // its fallback at once (see IsPlaceholderAddress).
  std::string apiUrl = "https://promo.invalid/leaderboard/api/promo.php";
  int promoId = 1;
  std::string gameNameRef = "Plinquo";
  std::string fallbackTitle = "Yedek Promosyon";
  std::string fallbackImageUrl = "https://promo.invalid/default_promo.png";
  SpriteRef fallbackImageSprite;
  std::string fallbackLink;
  Ref<Text> titleText;
  Ref<UIImage> promoImage;
  std::string currentPromoLink;
  // How long a request may take before it counts as failed (connection included).
  float requestTimeoutSeconds = 10.0f;

  std::string Reflink() const;

  void Start() override;

  Routine FetchPromoById(int id);
  void ShowPromo(const Promo& promo);
  void ShowFallback();
  void AddImageClickListener();
  void OnPromoImageClicked();
  Routine LoadImage(std::string url);

  // Answer caps: the record is small; a banner picture is at most 4 MB and 2048x2048.
  static constexpr std::size_t kRecordBytes = 64 * 1024;
  static constexpr std::size_t kPictureBytes = 4 * 1024 * 1024;
  static constexpr int kPictureMaxSide = 2048;

  // True for an address on the reserved ".invalid" domain (RFC 2606): a setting
  // nobody filled in. Such an address is never requested.
  static bool IsPlaceholderAddress(std::string_view url);

 private:
  HttpLimits Limits(std::size_t maxBytes) const;
};

}  // namespace hw
