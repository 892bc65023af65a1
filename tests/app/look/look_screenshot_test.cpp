// The flight test level drawn through the window loop's screenshot run with each
// screen effect on and off. The pictures are kept (look_screenshots/ next to the
// test binaries) for a person to look at; the checks are loose so that another
// driver passes and an effect that does nothing does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "app/options.h"
#include "app/windowed_runner.h"
#include "engine/core/paths.h"
#include "engine/image/image.h"
#include "engine/render/camera_view.h"
#include "engine/render/render_quality.h"
#include "tests/support/picture_measure.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;

class LookShots : public ::testing::Test {
 protected:
  // One folder per test: ctest runs the tests of this binary in parallel processes.
  fs::path Dir() const {
    return fs::path(HW_TEST_BINARY_DIR) / "look_screenshots" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void SetUp() override {
    fs::remove_all(Dir());
    fs::create_directories(Dir());
  }
  void TearDown() override { QualitySettings::SetQualityLevel(0); }

  // The level after a few frames, waiting for the first tap, with these settings.
  const Image* Shoot(const std::string& name, const RenderQuality& q, const char* scene = "FlightTest") {
    if (auto it = shots_.find(name); it != shots_.end()) return &it->second;
    Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
    QualitySettings::SetCustom(q);
    app::Options o;
    o.scene = scene;
    o.contentDir = HW_TEST_CONTENT_DIR;
    o.prefsPath = (Dir() / "prefs.db").string();
    o.screenshot = (Dir() / (name + ".png")).string();
    o.frames = 12;
    // A returning player's picture: the first flight's lesson (drawn only while no
    // level has been finished) would stand over the middle band these checks measure.
    o.prefs.push_back({"LevelProgress_0", false, 0, 100.0f});
    int code = app::RunScreenshot(o);
    if (code != 0 && !fs::exists(o.screenshot)) return nullptr;
    Image img;
    std::string why;
    if (!ReadPng(o.screenshot, &img, &why)) {
      ADD_FAILURE() << why;
      return nullptr;
    }
    return &(shots_[name] = std::move(img));
  }
  std::map<std::string, Image> shots_;

  // The level's main camera as the scene places it before the first tap.
  static CameraView LevelCamera(const Image& img) {
    CameraView v;
    v.position = {4, 3, -10};
    v.fieldOfView = 60;
    v.SetScreenSize(img.width, img.height);
    return v;
  }

};

#define SHOOT(var, ...)              \
  const Image* var = Shoot(__VA_ARGS__); \
  if (!var) GTEST_SKIP() << "no off-screen GL context here"

RenderQuality With(void (*set)(RenderQuality&)) {
  RenderQuality q = RenderQuality::Off();
  set(q);
  return q;
}

TEST_F(LookShots, EveryLevelAndAllOffAreWrittenAndShowTheCraftOverGround) {
  SHOOT(off, "all_off", RenderQuality::Off());
  for (int level = 0; level < QualitySettings::LevelCount(); ++level) {
    SCOPED_TRACE(level);
    SHOOT(img, "level" + std::to_string(level), QualitySettings::Level(level));
    ASSERT_EQ(img->width, off->width);
    // Blue sky at the top, green ground at the bottom, in every level.
    Color sky = img->GetPixel(img->width / 2, 150), ground = img->GetPixel(img->width / 2, img->height - 20);
    EXPECT_GT(sky.b, sky.r + 0.15f);
    EXPECT_GT(ground.g, ground.b + 0.1f);
    EXPECT_GT(ground.g, ground.r);
  }
}

TEST_F(LookShots, ShadowOfTheCraftFallsOnTheGroundWhereTheSunPutsIt) {
  SHOOT(off, "all_off", RenderQuality::Off());
  SHOOT(on, "shadows_only", With([](RenderQuality& q) { q.shadows = true; }));
  // The craft waits at (0, 2, 0); the sun (the level's light, turned 50 down and 30
  // left) puts its shadow on the ground at y = -2.5 this far along its direction.
  const float groundY = -2.5f;
  Vec3 sun = Quat::Euler(50, -30, 0) * Vec3::Forward();
  Vec3 onGround = Vec3{0, 2, 0} + sun * ((groundY - 2.0f) / sun.y);
  Vec3 at = LevelCamera(*on).WorldToScreenPoint(onGround);
  ASSERT_GT(at.z, 0.0f);
  float lit = MeanLuma(*off, at, 3), shaded = MeanLuma(*on, at, 3);
  EXPECT_LT(shaded, lit * 0.85f) << "lit " << lit << " shaded " << shaded;
  // Ground well to the left of every shadow is untouched.
  Vec3 open = LevelCamera(*on).WorldToScreenPoint({-14, groundY, 4});
  EXPECT_NEAR(MeanLuma(*on, open, 3), MeanLuma(*off, open, 3), 0.03f);
}

// Squared steps between horizontal neighbours over the middle band (craft and rings):
// hard edges score high, anti-aliased ones lower.
double EdgeContrast(const Image& img) {
  double sum = 0;
  for (int y = img.height * 3 / 10; y < img.height * 6 / 10; ++y)
    for (int x = 1; x < img.width; ++x) {
      double d = Luma(img.GetPixel(x, y)) - Luma(img.GetPixel(x - 1, y));
      sum += d * d;
    }
  return sum;
}

TEST_F(LookShots, AntiAliasingLowersEdgeContrast) {
  SHOOT(off, "all_off", RenderQuality::Off());
  SHOOT(msaa, "msaa_only", With([](RenderQuality& q) { q.antiAliasing = AntiAliasing::Msaa; }));
  SHOOT(fxaa, "fxaa_only", With([](RenderQuality& q) { q.antiAliasing = AntiAliasing::Fxaa; }));
  double hard = EdgeContrast(*off);
  EXPECT_LT(EdgeContrast(*msaa), hard * 0.9) << "msaa";
  EXPECT_LT(EdgeContrast(*fxaa), hard * 0.9) << "fxaa";
}

TEST_F(LookShots, FirstLevelWithTheLookAndWithout) {
  SHOOT(off, "level1_all_off", RenderQuality::Off(), "_Level_1-10");
  SHOOT(on, "level1_level0", QualitySettings::Level(0), "_Level_1-10");
  SHOOT(high, "level1_level2", QualitySettings::Level(2), "_Level_1-10");
  EXPECT_LT(EdgeContrast(*on), EdgeContrast(*off) * 0.9);
  EXPECT_LT(EdgeContrast(*high), EdgeContrast(*off) * 0.9);
  // The gold glows: more bright warm pixels with the look than without (gold to
  // orange: the tone map keeps the glow's hue rather than washing it to yellow-white).
  auto glowing = [](const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        Color c = img.GetPixel(x, y);
        if (c.r > 0.9f && c.g > 0.55f && c.b < 0.6f) ++n;
      }
    return n;
  };
  EXPECT_GT(glowing(*on), glowing(*off) + 200);
}

TEST_F(LookShots, GoldRingsGlowWithBloom) {
  SHOOT(off, "hdr_only", With([](RenderQuality& q) { q.hdr = true; }));
  SHOOT(on, "bloom_only", With([](RenderQuality& q) {
          q.hdr = true;
          q.bloom = true;
        }));
  // Just above the first ring's tube (the ring at (8, 3.55, 0), 1.25 + 0.14 out).
  CameraView cam = LevelCamera(*on);
  Vec3 above = cam.WorldToScreenPoint({8, 3.55f + 1.25f + 0.14f + 0.12f, 0});
  float halo = MeanLuma(*on, above, 1) - MeanLuma(*off, above, 1);
  EXPECT_GT(halo, 0.03f) << MeanLuma(*off, above, 1) << " -> " << MeanLuma(*on, above, 1);
  // Far from anything emissive the sky is as it was.
  Vec3 clearSky = cam.WorldToScreenPoint({-10, 12, 20});
  EXPECT_NEAR(MeanLuma(*on, clearSky, 2), MeanLuma(*off, clearSky, 2), 0.02f);
}

TEST_F(LookShots, SkyHasCloudsOnlyWhenAsked) {
  SHOOT(off, "all_off", RenderQuality::Off());
  SHOOT(on, "clouds_only", With([](RenderQuality& q) { q.skyClouds = true; }));
  // Clouds change the sky here and there (the HUD is the same in both pictures).
  double sum = 0, most = 0;
  int n = 0;
  for (int y = 0; y < on->height / 3; y += 2)
    for (int x = 0; x < on->width; x += 2) {
      double d = std::fabs(Luma(on->GetPixel(x, y)) - Luma(off->GetPixel(x, y)));
      sum += d;
      most = std::max(most, d);
      ++n;
    }
  EXPECT_GT(sum / n, 0.002);
  EXPECT_GT(most, 0.08);
}

}  // namespace
}  // namespace hw::test

// Mesa's EGL driver keeps a few per-process allocations until exit; leak checks
// would only report those.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
