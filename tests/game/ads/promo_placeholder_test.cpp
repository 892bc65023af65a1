// A banner whose server address is still the built-in placeholder asks nothing
// of the network: it shows its fallback in its first frame, with no warning.
#include <gtest/gtest.h>

#include "engine/net/http_client.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ads/promo_fetcher.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

// Counts what is asked of it and fails everything.
class CountingHttpClient : public HttpClient {
 public:
  // The list belongs to the fixture, because the client itself is handed over to SetHttpClient and
  // the test still has to read what was asked.
  std::vector<std::string>* asked;
  explicit CountingHttpClient(std::vector<std::string>* a) : asked(a) {}
  // Each request gets the same id and shares one result, which is already Failed when Start
  // returns. A caller that looks the request up sees the failure without any Poll.
  std::uint64_t Start(const std::string& url, const HttpLimits&) override {
    asked->push_back(url);
    result_.status = HttpStatus::Failed;
    result_.error = "counted";
    return 1;
  }
  void Poll() override {}
  const HttpResult* Find(std::uint64_t) const override { return &result_; }
  void Release(std::uint64_t) override {}

 private:
  HttpResult result_;
};

// Only the last label of the host counts. Letter case, a port, a user part and a trailing dot do
// not hide it, while the same word in a path, in a query or inside a longer label does not match.
// Text without a scheme is no placeholder either.
TEST(PromoPlaceholder, TheReservedDomainIsRecognisedAndNothingElse) {
  struct Case {
    const char* url;
    bool placeholder;
  };
  for (Case c : {Case{"https://promo.invalid/leaderboard/api/promo.php", true},
                 Case{"https://promo.invalid/default_promo.png", true}, Case{"http://INVALID/x", true},
                 Case{"https://a.b.Invalid.:8443/x?id=1", true}, Case{"https://user@promo.invalid/", true},
                 Case{"https://games.example/promo.php", false}, Case{"https://invalid.example.org/", false},
                 Case{"https://notinvalid/x", false}, Case{"https://example.org/promo.invalid", false},
                 Case{"https://example.org/?h=x.invalid", false}, Case{"", false}, Case{"promo.invalid", false}}) {
    EXPECT_EQ(PromoFetcher::IsPlaceholderAddress(c.url), c.placeholder) << c.url;
  }
}

class PromoPlaceholderBanner : public test::WorldTest {
 protected:
  PromoPlaceholderBanner() { SetHttpClient(std::make_unique<CountingHttpClient>(&asked)); }
  // The client points at asked, so it is taken out before that member is destroyed.
  ~PromoPlaceholderBanner() override { SetHttpClient(nullptr); }
  std::vector<std::string> asked;
};

TEST_F(PromoPlaceholderBanner, ShowsTheFallbackAtOnceWithoutARequest) {
  GameObject* root = Make("Banner");
  // On an active object AddComponent runs Awake at once, so the object stays inactive until the
  // fields are filled in.
  root->SetActive(false);
  auto* f = root->AddComponent<PromoFetcher>();  // the built-in addresses
  f->titleText = Make("Title", root->transform())->AddComponent<Text>();
  f->promoImage = Make("Picture", root->transform())->AddComponent<UIImage>();
  f->fallbackLink = "https://fallback.example/";
  root->SetActive(true);
  Step();
  EXPECT_EQ(f->titleText->text, "Yedek Promosyon");
  EXPECT_EQ(f->currentPromoLink, "https://fallback.example/");
  Step(5);
  // The five further steps would let a late request show itself. The front element is read only
  // when the check fails, and then the list is not empty.
  EXPECT_TRUE(asked.empty()) << asked.front();
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;

  // A real server with the placeholder picture: the record is asked for, the
  // placeholder picture is not.
  GameObject* other = Make("Banner2");
  other->SetActive(false);
  auto* g = other->AddComponent<PromoFetcher>();
  g->apiUrl = "https://games.example/leaderboard/api/promo.php";
  g->promoImage = Make("Picture2", other->transform())->AddComponent<UIImage>();
  other->SetActive(true);
  Step(3);
  // Both banners write to this one list, so the exact comparison also shows that the first one has
  // still asked nothing.
  EXPECT_EQ(asked, std::vector<std::string>{"https://games.example/leaderboard/api/promo.php?id=1"});
}

}  // namespace
}  // namespace hw
