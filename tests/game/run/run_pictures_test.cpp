// The play scenes as a player sees them, drawn off-screen at chosen moments of
// scripted runs: the advertisement card over a revival, the combo trail behind the
// craft, the burst on a ring passed and the death effect at the crash point.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ads/ad_package.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/image/image.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/trail_renderer.h"
#include "game/player/player_controller.h"
#include "level01_course.h"
#include "tests/support/drawn_run.h"
#include "tests/support/headless_game.h"
#include "tests/support/picture_measure.h"

namespace hw::test {
namespace {

constexpr int kWidth = 640, kHeight = 360;

class RunPictures : public HeadlessGameTest {
 protected:
  RunPictures() : HeadlessGameTest("run_pictures") {}
  ~RunPictures() override { ads::Ads::Use(nullptr); }

  // Level 1 flown by its recorded course (every ring passed, to the finish).
  app::Options CourseOptions() const {
    const std::string input = (dir_ / "course.txt").string();
    std::ofstream(input) << kLevel01Course;
    app::Options o = HeadlessOptions("_Level_1-10", "", -1);
    o.inputFile = input;
    return o;
  }
};

// A tap at frame 10 starts the craft, which dives into the floor (frame 195); the
// offer opens half a second later (frame 226).
constexpr int kOfferFrame = 226;

// The picture's pixel (top row first) where the main camera shows a world point.
std::pair<int, int> OnScreen(Vec3 world) {
  Camera* cam = Camera::main();
  if (!cam) return {-1, -1};
  const Vec3 p = cam->WorldToScreenPoint(world);
  return {static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)};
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


// How much redder than the rest a pixel became when something was drawn over it:
// the rise of red over the rise of the larger of green and blue.
float RedderBy(Color with, Color without) {
  return (with.r - without.r) - std::max(with.g - without.g, with.b - without.b);
}

// The run at `frame`, during a combo: its trail is drawn behind the craft (left of
// it on screen, as it flies to the right) and red, the combo's colour.
void ExpectRedComboTrailBehindTheCraft(DrawnRun& run, int frame, const std::filesystem::path& picture) {
  run.RunTo(frame, frame - 4);
  GameObject* player = run.world().FindByPath("Player");
  ASSERT_NE(player, nullptr);
  auto* pc = player->GetComponent<PlayerController>();
  ASSERT_TRUE(pc->comboActive) << "no combo at frame " << frame;
  TrailRenderer* trail = pc->comboTrail.Get();
  ASSERT_NE(trail, nullptr);
  ASSERT_TRUE(trail->isActiveAndEnabled());
  ASSERT_GE(trail->positionCount(), 8);
  const Image with = run.Picture();
  WritePng(picture.string(), with, nullptr);
  trail->gameObject()->SetActive(false);
  const Image without = run.Redraw();
  trail->gameObject()->SetActive(true);
  auto [craftX, craftY] = OnScreen(player->transform()->position());
  int behind = 0, red = 0;
  for (int i = trail->positionCount() / 2; i < trail->positionCount(); ++i) {  // its newest half
    auto [x, y] = OnScreen(trail->GetPosition(i));
    if (x >= craftX) continue;
    ++behind;
    for (int py = y - 1; py <= y + 1; ++py)
      for (int px = x - 1; px <= x + 1; ++px) red += RedderBy(with.GetPixel(px, py), without.GetPixel(px, py)) > 0.15f;
  }
  EXPECT_GE(behind, 4);
  EXPECT_GT(red, 3 * behind);  // of the 9 pixels around each of its points
}

TEST_F(RunPictures, TheComboTrailShowsRedBehindTheCraftDuringALevelsCombo) {
  // Level 1's recorded course: the fifth ring (frame 554) starts the combo.
  DrawnRun run(CourseOptions(), kWidth, kHeight);
  if (!run.ok()) GTEST_SKIP() << run.why();
  ExpectRedComboTrailBehindTheCraft(run, 720, dir_ / "combo_trail.png");
}

// A ring passed bursts: warm sparks fly out around the ring and are seen until they
// fade (the pooled copy of RingBurstFx, played at the ring).
TEST_F(RunPictures, ARingPassedBurstsIntoSparksAroundIt) {
  DrawnRun run(CourseOptions(), kWidth, kHeight);
  if (!run.ok()) GTEST_SKIP() << run.why();
  GameObject* player = run.world().FindByPath("Player");
  ASSERT_NE(player, nullptr);
  auto* pc = player->GetComponent<PlayerController>();
  while (pc->currentScore == 0 && run.frame() < 400) run.RunTo(run.frame() + 1, 1 << 30);
  ASSERT_EQ(pc->currentScore, 1) << "the course's first ring";
  const int ring = run.frame();
  ParticleSystem* burst = nullptr;
  for (ParticleSystem* ps : run.world().FindObjectsOfType<ParticleSystem>())
    if (ps->gameObject()->name() == "RingBurstFx" && ps->isPlaying()) burst = ps;
  ASSERT_NE(burst, nullptr) << "no burst playing";
  const Vec3 at = burst->transform()->position();
  EXPECT_NEAR(at.x, player->transform()->position().x, 1.0f);
  for (int frame : {ring + 6, ring + 14}) {
    SCOPED_TRACE(frame);
    run.RunTo(frame, frame - 2);
    const Image with = run.Picture();
    WritePng((dir_ / ("ring_burst_" + std::to_string(frame) + ".png")).string(), with, nullptr);
    burst->gameObject()->SetActive(false);
    const Image without = run.Redraw();
    burst->gameObject()->SetActive(true);
    auto [x, y] = OnScreen(at);
    const int warm = Differing(with, without, x - 40, y - 40, x + 41, y + 41);
    EXPECT_GT(warm, 400) << "pixels of the burst";
  }
}

TEST_F(RunPictures, TheComboTrailShowsRedBehindTheCraftDuringAnEndlessCombo) {
  // The autopilot's fifth ring in a row comes at frame 909.
  app::Options o = HeadlessOptions("Endless", "", -1);
  o.autopilot = true;
  DrawnRun run(o, kWidth, kHeight);
  if (!run.ok()) GTEST_SKIP() << run.why();
  ExpectRedComboTrailBehindTheCraft(run, 980, dir_ / "combo_trail.png");
}

TEST_F(RunPictures, TheDeathEffectIsSeenAtTheCrashPointForHalfASecond) {
  constexpr int kCrash = 195;  // the dive from the tap at frame 10 meets the floor
  app::Options o = HeadlessOptions("_Level_1-10", "10 down Space\n11 up Space\n", -1);
  DrawnRun run(o, kWidth, kHeight);
  if (!run.ok()) GTEST_SKIP() << run.why();
  run.RunTo(kCrash + 1, kCrash + 1);
  GameObject* player = run.world().FindByPath("Player");
  ASSERT_NE(player, nullptr);
  auto* pc = player->GetComponent<PlayerController>();
  ASSERT_TRUE(pc->isDead);
  GameObject* effect = pc->DieParticle.Get() ? pc->DieParticle->gameObject() : nullptr;
  ASSERT_NE(effect, nullptr);
  const Vec3 crash = player->transform()->position();
  // From the flash to the smoke, until the revival offer opens half a second later.
  for (int frame : {kCrash + 3, kCrash + 15, kCrash + 30}) {
    SCOPED_TRACE(frame);
    run.RunTo(frame, frame - 2);
    ASSERT_FALSE(run.world().FindByPath("Canvas/RevivalPanel")->activeSelf()) << "the offer covers the screen already";
    const Image with = run.Picture();
    WritePng((dir_ / ("death_" + std::to_string(frame) + ".png")).string(), with, nullptr);
    effect->SetActive(false);
    const Image without = run.Redraw();
    effect->SetActive(true);
    auto [x, y] = OnScreen(crash);
    EXPECT_GT(Differing(with, without, x - 30, y - 30, x + 31, y + 31), 300);
  }
}

}  // namespace
}  // namespace hw::test
