/*
 * Runs the promotion banner against a local HTTP server through the curl client, so records and
 * pictures cross real sockets while the tests step the world frame by frame. A test scripts the
 * server's answers and makes an inactive banner, then either activates it, so that Start fetches
 * the record, or calls its methods directly. Results are read from the title, the link, the log
 * and above all the picture's width, which tells the served pictures apart. The HTTP client, URL
 * opener and decoder hook are process-wide, so they are reset after use. Under Emscripten only a
 * skipped test is built.
 */
#include "game/ads/promo_fetcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/time.h"
#include "engine/net/http_client.h"
#include "engine/net/image_decode.h"
#include "engine/net/picture_job.h"
#include "engine/net/url_opener.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "tests/support/local_http_server.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/world_fixture.h"

#if defined(__EMSCRIPTEN__)
namespace hw {
TEST(PromoFetcherTest, NeedsCurlAndSockets) {
  GTEST_SKIP() << "the socket test server is desktop only; the banner through the page's fetch() is tested by test_promo_fetch_page";
}
}  // namespace hw
#else
namespace hw {
namespace {

using Answer = test::LocalHttpServer::Answer;
using test::Reply;

// Copies by iterator range, so zero bytes inside a picture stay in the reply body.
std::string Bytes(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

class PromoFetcherTest : public test::WorldTest {
 protected:
  PromoFetcherTest() {
    SetHttpClient(MakeCurlHttpClient());
    auto rec = std::make_unique<RecordingUrlOpener>();
    opened = rec.get();
    SetUrlOpener(std::move(rec));
    // The fallback picture each banner is pointed at. Its width of 8 is what the tests wait for as
    // the sign that the fallback is showing.
    server.Set("/default_promo.png", Reply(200, Bytes(test::PngBytes(test::Checker(8, 8))), "image/png"));
  }
  ~PromoFetcherTest() override {
    SetHttpClient(nullptr);  // closes the client's side of any transfer still open
    server.Stop();
    SetUrlOpener(nullptr);
  }

  // An inactive banner object, so fields can be set before Start runs.
  PromoFetcher* MakeBanner(bool withImage = true) {
    GameObject* root = Make("Banner");
    root->SetActive(false);
    GameObject* title = Make("Title", root->transform());
    auto* f = root->AddComponent<PromoFetcher>();
    // Unless a test sets an answer for this path, the server replies 404 and an activated banner
    // goes to its fallback.
    f->apiUrl = server.Url("/leaderboard/api/promo.php");
    f->fallbackImageUrl = server.Url("/default_promo.png");
    // Short, so that the answer delayed by 2000 ms in the bad-answer cases runs into the timeout
    // without slowing the test much.
    f->requestTimeoutSeconds = 0.5f;
    f->titleText = title->AddComponent<Text>();
    if (withImage) {
      GameObject* pic = Make("Picture", root->transform());
      f->promoImage = pic->AddComponent<UIImage>();
    }
    return f;
  }

  // Runs frames (sleeping between them, as real frames take time) until done.
  template <typename Pred>
  bool RunUntil(Pred done, int maxMs = 5000) {
    // The limit is wall-clock time, because the server and the transfers take real time however
    // many frames are run. At least one frame normally runs before the condition is first checked,
    // and false means the time ran out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < until) {
      Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // An active banner that has shown its fallback (the record path answers 404), so
  // its routines run and the test starts from a known picture (8 wide).
  PromoFetcher* ActiveBanner() {
    PromoFetcher* f = MakeBanner();
    f->gameObject()->SetActive(true);
    // EXPECT, not ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(RunUntil([&] { return PictureWidth(f) == 8; }));
    // Drops the warning about the 404, so a test that checks the log sees only lines it caused
    // itself.
    log.Clear();
    return f;
  }

  // Gives 0 while any link from banner to texture is missing, so waiting for a width also covers
  // the time before the first picture.
  static int PictureWidth(PromoFetcher* f) {
    UIImage* img = f->promoImage.Get();
    return img && img->sprite && img->sprite->texture ? img->sprite->texture->Width() : 0;
  }

  // Needs a banner with a picture object whose Button has already been added, which ShowFallback
  // does even on an inactive banner.
  void Click(PromoFetcher* f) { f->promoImage->GetComponent<Button>()->Press(); }

  test::LocalHttpServer server;
  // Owned by the global opener slot; valid until the destructor clears that slot.
  RecordingUrlOpener* opened = nullptr;
};

TEST_F(PromoFetcherTest, AGoodRecordShowsItsTitleAndPictureAndOpensItsLinkWithTheReferral) {
  server.Set("/leaderboard/api/promo.php",
             Reply(200, R"({"id":5,"promo_title":"Cloud Hopper","promo_thumbnail":")" + server.Url("/thumb.jpg") +
                             R"(","promo_link":"https://games.example/cloud"})"));
  server.Set("/thumb.jpg", Reply(200, Bytes(test::JpegBytes(test::Checker(48, 24))), "image/jpeg"));
  PromoFetcher* f = MakeBanner();
  f->promoId = 5;
  f->gameObject()->SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return PictureWidth(f) == 48; }));
  EXPECT_EQ(f->titleText->text, "Cloud Hopper");
  EXPECT_EQ(server.Requests().front(), "/leaderboard/api/promo.php?id=5");
  EXPECT_EQ(f->promoImage->sprite->rect.width, 48);
  EXPECT_EQ(f->promoImage->sprite->rect.height, 24);
  Click(f);
  ASSERT_EQ(opened->opened.size(), 1u);
  EXPECT_EQ(opened->opened[0], "https://games.example/cloud?utm_source=Rode5Zavu&utm_medium=Plinquo_QRX");
  EXPECT_FALSE(log.ContainsSubstring("Promosyon"));
}

TEST_F(PromoFetcherTest, TheReferralIsAppendedEvenToALinkWithAQuery) {
  PromoFetcher* f = MakeBanner();
  f->gameNameRef = "Hoopwing";
  Promo p;
  p.promo_title = "t";
  p.promo_link = "https://games.example/x?a=1";
  f->ShowPromo(p);
  // The suffix is added as it stands, with its own question mark, and the medium is gameNameRef
  // plus "_QRX": "Hoopwing" gives "Hoopwing_QRX".
  EXPECT_EQ(f->currentPromoLink, "https://games.example/x?a=1?utm_source=Rode5Zavu&utm_medium=Hoopwing_QRX");
}

TEST_F(PromoFetcherTest, EveryBadAnswerEndsInTheFallbackBannerWithItsWarning) {
  const std::string kNoPromo = "API'den promosyon gelmedi.";
  const std::string kParse = "JSON parse hatası veya beklenmeyen veri.";
  const std::string kFetch = "Promosyon verisi çekilemedi: ";
  struct Case {
    const char* name;
    Answer answer;
    std::string warning;  // exact, or a prefix for fetch failures
  };
  // Three outcomes are told apart: an answer that parses but has no title, an answer that is not a
  // record at all, and a transfer that failed. The last case would be a good record, but it
  // arrives after 2 s against a 0.5 s timeout, so its title must not appear.
  const Case cases[] = {
      {"empty title", Reply(200, R"({"id":1,"promo_title":""})"), kNoPromo},
      {"no title", Reply(200, R"({"id":1})"), kNoPromo},
      {"null", Reply(200, "null"), kNoPromo},
      {"not json", Reply(200, "<html>busy</html>"), kParse},
      {"array", Reply(200, R"([{"promo_title":"x"}])"), kParse},
      {"wrong types", Reply(200, R"({"id":"one","promo_title":["x"]})"), kParse},
      {"10 MB", Reply(200, std::string(10 * 1024 * 1024, ' ')), kFetch + "response too large"},
      {"HTTP 500", Reply(500, "{}"), kFetch + "HTTP 500"},
      {"timeout", Reply(200, R"({"promo_title":"late"})", "application/json", 2000), kFetch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    server.Set("/leaderboard/api/promo.php", c.answer);
    PromoFetcher* f = MakeBanner();
    f->fallbackLink = "https://fallback.example/";
    f->gameObject()->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return PictureWidth(f) == 8; }));
    EXPECT_EQ(f->titleText->text, "Yedek Promosyon");
    EXPECT_EQ(f->currentPromoLink, "https://fallback.example/");
    int warnings = 0;
    for (const auto& line : log.Lines()) {
      if (line.level != LogLevel::Warning) continue;
      ++warnings;
      // Fetch failures are matched by prefix. For the timeout only the fixed opening is expected,
      // since the rest of the text is left open.
      if (c.warning == kFetch || c.warning.rfind(kFetch, 0) == 0)
        EXPECT_EQ(line.text.rfind(c.warning, 0), 0u) << line.text;
      else
        EXPECT_EQ(line.text, c.warning);
    }
    EXPECT_EQ(warnings, 1);
    // The log and server are shared by all cases, so the old banner goes before the next one is
    // made and cannot add to its count.
    world->Destroy(f->gameObject());
    Step();
  }
}

TEST_F(PromoFetcherTest, AFallbackPictureSetInTheSceneIsShownWithoutADownload) {
  PromoFetcher* f = MakeBanner();
  f->fallbackImageSprite = Sprite::FromTexture(Texture::Solid(Color{1, 0, 0, 1}), "fallback");
  f->ShowFallback();
  EXPECT_EQ(f->promoImage->sprite, f->fallbackImageSprite);
  // The banner was never activated, so Start has asked for nothing; a request seen after these
  // frames would come from ShowFallback.
  Step(3);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(PromoFetcherTest, WithoutAFallbackLinkAClickDoesNothing) {
  PromoFetcher* f = MakeBanner();
  f->ShowFallback();
  Click(f);
  EXPECT_TRUE(opened->opened.empty());
  EXPECT_TRUE(f->currentPromoLink.empty());
}

TEST_F(PromoFetcherTest, RepeatedListenerSetUpLeavesExactlyOne) {
  PromoFetcher* f = ActiveBanner();
  f->AddImageClickListener();
  f->AddImageClickListener();
  f->ShowFallback();
  auto* button = f->promoImage->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->onClick.ListenerCount(), 1u);
  // Set after the listener was added, so the one address opened shows that the link is read at the
  // click, not when the listener is set up.
  f->currentPromoLink = "https://one.example/";
  Click(f);
  EXPECT_EQ(opened->opened.size(), 1u);
}

TEST_F(PromoFetcherTest, NoPictureObjectMeansNoDownloadAndNoButton) {
  PromoFetcher* f = MakeBanner(/*withImage=*/false);
  f->ShowFallback();
  Promo p;
  p.promo_title = "t";
  f->ShowPromo(p);
  EXPECT_EQ(f->titleText->text, "t");
  Step(3);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(PromoFetcherTest, TheLastFinishedPictureWinsAndAFailedOneChangesNothing) {
  server.Set("/slow.png", Reply(200, Bytes(test::PngBytes(test::Checker(30, 30))), "image/png", 300));
  server.Set("/fast.png", Reply(200, Bytes(test::PngBytes(test::Checker(20, 20))), "image/png"));
  server.Set("/broken.png", Reply(200, Bytes(test::PngClaiming(100000, 100000)), "image/png"));
  PromoFetcher* f = ActiveBanner();
  Promo first;
  first.promo_title = "first";
  first.promo_thumbnail = server.Url("/slow.png");
  // Starting the second promo does not cancel the first one's download. The 20-wide picture
  // arrives at once and the 30-wide one about 300 ms later, so the width goes 8, 20, 30 while the
  // title stays "second".
  f->ShowPromo(first);
  Promo second = first;
  second.promo_title = "second";
  second.promo_thumbnail = server.Url("/fast.png");
  f->ShowPromo(second);
  ASSERT_TRUE(RunUntil([&] { return PictureWidth(f) == 20; }));
  EXPECT_EQ(f->titleText->text, "second");
  // The slow one, asked for first, finishes after the title changed: it is shown.
  ASSERT_TRUE(RunUntil([&] { return PictureWidth(f) == 30; }));

  log.Clear();
  f->StartRoutine(f->LoadImage(server.Url("/broken.png")));
  f->StartRoutine(f->LoadImage(server.Url("/nothing-here.png")));
  f->StartRoutine(f->LoadImage("not an address"));
  // Six requests are the record and the fallback picture from ActiveBanner, then slow, fast,
  // broken and the missing one. "not an address" never reaches the server. The ten frames after
  // this let the last answers be handled.
  RunUntil([&] { return server.Requests().size() >= 6; });
  Step(10);
  EXPECT_EQ(PictureWidth(f), 30);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PromoFetcherTest, PicturesAreDecodedOffTheGameThreadWhileFramesGoOn) {
  // A decoder that holds every picture until released: the frames must not wait.
  std::mutex m;
  std::condition_variable cv;
  bool released = false;
  std::atomic<bool> decoding{false};
  std::thread::id decodedOn;
  const std::thread::id gameThread = std::this_thread::get_id();
  PictureJob::SetDecoderForTests(
      [&](const std::uint8_t* data, std::size_t size, const ImageLimits& limits, Image* out, std::string* error) {
        // Written before the atomic flag is set, so the game thread, which has seen the flag, can
        // read the id at the end without a race.
        decodedOn = std::this_thread::get_id();
        decoding = true;
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return released; });
        return DecodeImage(data, size, limits, out, error);
      });
  // Takes the hook out even when an ASSERT returns early. It is declared after the mutex,
  // condition variable and flags the hook refers to, so it is destroyed before them.
  struct Restore {
    ~Restore() { PictureJob::SetDecoderForTests({}); }
  } restore;
  PromoFetcher* f = MakeBanner();
  f->gameObject()->SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return decoding.load(); }));
  const double before = Time::unscaledTimeAsDouble();
  Step(30);  // thirty frames while the picture is held
  EXPECT_GT(Time::unscaledTimeAsDouble(), before);
  EXPECT_EQ(PictureWidth(f), 0);
  {
    // The flag changes under the mutex so that the decoder cannot miss the wake-up between testing
    // it and going to sleep.
    std::lock_guard<std::mutex> lock(m);
    released = true;
  }
  cv.notify_all();
  ASSERT_TRUE(RunUntil([&] { return PictureWidth(f) == 8; }));
  EXPECT_NE(decodedOn, gameThread);
}

TEST_F(PromoFetcherTest, HostilePicturesAreRefusedAndThePreviousOneStays) {
  const Image big = test::Checker(512, 512);
  server.Set("/scans.jpg", Reply(200, Bytes(test::JpegWithRepeatedLastScan(big, 3000)), "image/jpeg"));
  // The last argument comes to 42,024,960, about forty times the 1,048,576 bytes that 512 x 512
  // pixels of four bytes take.
  server.Set("/bomb.png", Reply(200, Bytes(test::PngInflatingPastItsRows(big, 40u * 512 * 513 * 4)), "image/png"));
  PromoFetcher* f = ActiveBanner();
  // The handles are kept because a refusal leaves the picture as it was: there is no new width to
  // wait for, only the end of the routines.
  const RoutineHandle scans = f->StartRoutine(f->LoadImage(server.Url("/scans.jpg")));
  const RoutineHandle bomb = f->StartRoutine(f->LoadImage(server.Url("/bomb.png")));
  // Both downloads and both refusals end (under the decoder's time budget).
  ASSERT_TRUE(RunUntil([&] { return !f->IsRoutineRunning(scans) && !f->IsRoutineRunning(bomb); }, 15000));
  // The record and the fallback picture, then the two refused ones; both were really downloaded,
  // so the refusal came at decoding.
  EXPECT_EQ(server.Requests().size(), 4u);
  EXPECT_EQ(PictureWidth(f), 8);
}

}  // namespace
}  // namespace hw
#endif
