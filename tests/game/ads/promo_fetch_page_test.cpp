// The promotion banner in the browser, end to end: the page's HTTP client
// fetches the record and its picture from the test server's /net/ routes, and a
// record that cannot be had ends in the fallback banner with its warning.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/http_client.h"
#include "engine/net/url_opener.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "game/ads/promo_fetcher.h"
#include "tests/support/frame_tasks.h"

namespace hw {
namespace {

// One banner in a world of its own, run a frame per browser frame until its
// picture has the expected width; then clicked once.
struct BannerRun {
  std::string apiUrl;
  int promoId = 1;
  int expectedWidth = 0;

  std::unique_ptr<World> world;
  std::unique_ptr<LogCapture> log;
  RecordingUrlOpener* opener = nullptr;
  Ref<PromoFetcher> banner;

  // What was seen.
  std::string title, link;
  int width = 0, height = 0;
  std::vector<std::string> opened, warnings;

  int PictureWidth() const {
    UIImage* img = banner ? banner->promoImage.Get() : nullptr;
    return img && img->sprite && img->sprite->texture ? img->sprite->texture->Width() : 0;
  }

  void SetUp() {
    Input::State().ReleaseAll();
    log = std::make_unique<LogCapture>();
    auto rec = std::make_unique<RecordingUrlOpener>();
    opener = rec.get();
    SetUrlOpener(std::move(rec));
    world = std::make_unique<World>();
    world->SetActiveScene(world->CreateScene("Promo"));
    GameObject* root = world->CreateGameObject("Banner");
    root->SetActive(false);
    auto* f = root->AddComponent<PromoFetcher>();
    f->apiUrl = apiUrl;
    f->promoId = promoId;
    f->fallbackImageUrl = test::ServerUrl("/net/picture.png?w=8&h=8");
    f->fallbackLink = "https://fallback.example/";
    f->requestTimeoutSeconds = 5;
    f->titleText = world->CreateGameObject("Title", root->transform())->AddComponent<Text>();
    f->promoImage = world->CreateGameObject("Picture", root->transform())->AddComponent<UIImage>();
    banner = Ref<PromoFetcher>(f);
    root->SetActive(true);
  }

  void Finish() {
    title = banner->titleText->text;
    link = banner->currentPromoLink;
    width = PictureWidth();
    height = banner->promoImage->sprite->texture->Height();
    banner->promoImage->GetComponent<Button>()->Press();
    opened = opener->opened;
    for (const LogLine& line : log->Lines())
      if (line.level == LogLevel::Warning) warnings.push_back(line.text);
    world.reset();
    log.reset();
    SetUrlOpener(nullptr);
  }

  bool Step() {
    if (!world) SetUp();
    world->RunFrame(1.0f / 60.0f);
    if (PictureWidth() != expectedWidth) return false;
    Finish();
    return true;
  }
};

BannerRun& Record() {
  static BannerRun run{test::ServerUrl("/net/promo"), 5, 48};
  return run;
}
BannerRun& Missing() {
  static BannerRun run{test::ServerUrl("/net/status/404"), 1, 8};
  return run;
}

TEST(PromoFetchInThePage, ARecordShowsItsTitleAndPictureAndOpensItsLinkWithTheReferral) {
  ASSERT_FALSE(test::FrameTaskTimedOut("record"));
  const BannerRun& r = Record();
  EXPECT_EQ(r.title, "Promo 5");  // the server titles the record by the id it was asked for
  EXPECT_EQ(r.width, 48);
  EXPECT_EQ(r.height, 24);
  EXPECT_EQ(r.link, "https://games.example/promo5?utm_source=Rode5Zavu&utm_medium=Plinquo_QRX");
  EXPECT_EQ(r.opened, std::vector<std::string>{r.link});
  EXPECT_TRUE(r.warnings.empty());
}

TEST(PromoFetchInThePage, AMissingRecordShowsTheFallbackWithOneWarning) {
  ASSERT_FALSE(test::FrameTaskTimedOut("missing"));
  const BannerRun& r = Missing();
  EXPECT_EQ(r.title, "Yedek Promosyon");
  EXPECT_EQ(r.width, 8);
  EXPECT_EQ(r.link, "https://fallback.example/");
  EXPECT_EQ(r.opened, std::vector<std::string>{"https://fallback.example/"});
  EXPECT_EQ(r.warnings, std::vector<std::string>{"Promosyon verisi çekilemedi: HTTP 404"});
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  hw::SetHttpClient(hw::MakeNetworkHttpClient());
  hw::test::AddFrameTask("record", [](double) { return hw::Record().Step(); });
  hw::test::AddFrameTask("missing", [](double) { return hw::Missing().Step(); });
  hw::test::RunFrameTasksThenTests(argc, argv);
}
