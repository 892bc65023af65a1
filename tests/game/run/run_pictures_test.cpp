// The level scene as a player sees it, drawn off-screen at chosen moments of a
// scripted run: the advertisement card over a revival.
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/ad_package.h"
#include "engine/image/image.h"
#include "tests/support/drawn_run.h"
#include "tests/support/headless_game.h"

namespace hw::test {
namespace {

constexpr int kWidth = 640, kHeight = 360;

class RunPictures : public HeadlessGameTest {
 protected:
  RunPictures() : HeadlessGameTest("run_pictures") {}
  ~RunPictures() override { ads::Ads::Use(nullptr); }
};

// A tap at frame 10 starts the craft, which dives into the floor (frame 195); the
// offer opens half a second later (frame 226).
constexpr int kOfferFrame = 226;

bool Near(Color c, Color want, float tolerance) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

// Pixels of the square [x0, x1) x [y0, y1) (top row first) that differ between two pictures.
int Differing(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += !Near(a.GetPixel(x, y), b.GetPixel(x, y), 0.1f);
  return n;
}

TEST_F(RunPictures, TheAdvertisementCardIsDrawnOverTheSuspendedRevivalWithItsCountdown) {
  const int press = kOfferFrame + 24;  // Space on the open offer: the rewarded card
  app::Options o = HeadlessOptions("_Level_1-10",
                                   "10 down Space\n11 up Space\n" + std::to_string(press) + " down Space\n" +
                                       std::to_string(press + 1) + " up Space\n",
                                   -1);
  o.ads = "house";
  DrawnRun run(o, kWidth, kHeight);
  if (!run.ok()) GTEST_SKIP() << run.why();
  run.RunTo(press + 6, press + 3);
  ASSERT_TRUE(ads::Ads::Covering()) << "the revival's rewarded card is not up";
  const Image first = run.Picture();
  ASSERT_EQ(first.width, kWidth);
  run.RunTo(press + 66, press + 63);  // a second later: one less on the countdown
  ASSERT_TRUE(ads::Ads::Covering());
  const Image later = run.Picture();
  WritePng((dir_ / "card.png").string(), first, nullptr);

  // The card's dark backdrop covers the corners of the screen.
  const Color backdrop{0.05f, 0.06f, 0.14f, 1.0f};
  for (auto [x, y] : {std::pair{2, kHeight - 3}, std::pair{kWidth - 3, kHeight - 3}, std::pair{2, 40}})
    EXPECT_TRUE(Near(first.GetPixel(x, y), backdrop, 0.03f)) << x << "," << y;
  // Its yellow badge under the title, at the top centre (118 of 720 down).
  int yellow = 0;
  for (int y = kHeight * 108 / 720; y < kHeight * 128 / 720; ++y)
    for (int x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x) {
      Color c = first.GetPixel(x, y);
      yellow += c.r > 0.8f && c.g > 0.6f && c.b < 0.4f;
    }
  EXPECT_GT(yellow, 300);
  // The countdown's digits in the dark circle at the top right: white, and changing.
  const int cx = kWidth - kWidth * 64 / 1280, cy = kHeight * 62 / 720, r = kHeight * 30 / 720;
  int white = 0;
  for (int y = cy - r; y < cy + r; ++y)
    for (int x = cx - r; x < cx + r; ++x) {
      Color c = first.GetPixel(x, y);
      white += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
    }
  EXPECT_GT(white, 20);
  EXPECT_GT(Differing(first, later, cx - r, cy - r, cx + r, cy + r), 10);
  // Nothing else of the picture moves under the card.
  EXPECT_LT(Differing(first, later, 0, kHeight / 2, kWidth, kHeight), 20);
}

}  // namespace
}  // namespace hw::test
