// The world around the course as a player sees it, through the window loop's
// screenshot run: the ceiling is a bank of haze (bright and grey-white, not a
// coloured bar), the floor is ground with a surface and an earthen edge (not one
// flat colour), at 16:9 and upright; and endless flies over ground of its own
// instead of pale blocks in fog. The pictures are kept (world_look_screenshots/
// next to the test binaries) to be looked at; the checks are loose so that another
// driver passes, and a flat bar fails them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/options.h"
#include "app/windowed_runner.h"
#include "engine/core/paths.h"
#include "engine/image/image.h"
#include "engine/render/render_quality.h"
#include "tests/support/picture_measure.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;

// Colour statistics of a band of the picture given in fractions of its size
// (x0..x1 across, y0..y1 down from the top).
struct Band {
  Color mean;
  float lumaSpread = 0;  // standard deviation of the pixels' brightness
};

Band Measure(const Image& img, float x0, float x1, float y0, float y1) {
  const int ax = static_cast<int>(x0 * img.width), bx = static_cast<int>(x1 * img.width);
  const int ay = static_cast<int>(y0 * img.height), by = static_cast<int>(y1 * img.height);
  double r = 0, g = 0, b = 0, l = 0, l2 = 0;
  int n = 0;
  for (int y = ay; y < by; ++y)
    for (int x = ax; x < bx; ++x) {
      const Color c = img.GetPixel(x, y);
      r += c.r;
      g += c.g;
      b += c.b;
      const double v = Luma(c);
      l += v;
      l2 += v * v;
      ++n;
    }
  Band out;
  if (n == 0) return out;
  out.mean = {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1};
  const double m = l / n;
  out.lumaSpread = static_cast<float>(std::sqrt(std::max(0.0, l2 / n - m * m)));
  return out;
}

class WorldLook : public ::testing::Test {
 protected:
  fs::path Dir() const {
    return fs::path(HW_TEST_BINARY_DIR) / "world_look_screenshots" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void SetUp() override {
    fs::remove_all(Dir());
    fs::create_directories(Dir());
  }
  void TearDown() override { QualitySettings::SetQualityLevel(0); }

  // The scene after its environment is in, waiting for the first tap; false without a GL context.
  bool Shoot(const std::string& name, const char* scene, int width, int height, Image* out) {
    Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
    QualitySettings::SetQualityLevel(0);
    app::Options o;
    o.scene = scene;
    o.contentDir = HW_TEST_CONTENT_DIR;
    o.prefsPath = (Dir() / (name + ".db")).string();
    o.screenshot = (Dir() / (name + ".png")).string();
    o.frames = 12;
    o.width = width;
    o.height = height;
    // A returning player's picture: the first flight's lesson stays off the bands measured.
    o.prefs.push_back({"LevelProgress_0", false, 0, 100.0f});
    int code = app::RunScreenshot(o);
    if (code != 0 && !fs::exists(o.screenshot)) return false;
    std::string why;
    if (!ReadPng(o.screenshot, out, &why)) {
      ADD_FAILURE() << why;
      return false;
    }
    return true;
  }
};

// Haze: bright and nearly grey (a coloured bar is neither).
void ExpectHaze(const Band& b) {
  const float lo = std::min({b.mean.r, b.mean.g, b.mean.b}), hi = std::max({b.mean.r, b.mean.g, b.mean.b});
  EXPECT_GT(lo, 0.65f) << "the ceiling is not bright haze: " << b.mean.r << " " << b.mean.g << " " << b.mean.b;
  EXPECT_LT(hi - lo, 0.25f) << "the ceiling is a coloured band: " << b.mean.r << " " << b.mean.g << " " << b.mean.b;
}

TEST_F(WorldLook, FirstLevelsCeilingIsHazeAndItsFloorGroundWithAnEarthenEdge) {
  Image wide, upright;
  if (!Shoot("level1_640x360", "_Level_1-10", 640, 360, &wide)) GTEST_SKIP() << "no off-screen GL context here";
  ASSERT_TRUE(Shoot("level1_360x640", "_Level_1-10", 360, 640, &upright));
  // The ceiling along the top, between the HUD's panels.
  ExpectHaze(Measure(wide, 0.26f, 0.44f, 0.04f, 0.14f));
  ExpectHaze(Measure(wide, 0.55f, 0.72f, 0.04f, 0.14f));
  // The floor along the bottom: a mown surface, not one flat colour.
  const Band floor = Measure(wide, 0.15f, 0.40f, 0.90f, 0.97f);
  EXPECT_GT(floor.lumaSpread, 0.012f) << "the floor is a flat band";
  EXPECT_GT(floor.mean.g, floor.mean.b + 0.1f) << "the meadow's ground is green";
  // Upright, the ground's edge fills the bottom: earth in layers (r > g > b, not one shade).
  const Band edge = Measure(upright, 0.15f, 0.85f, 0.80f, 0.92f);
  EXPECT_GT(edge.mean.r, edge.mean.g + 0.05f) << edge.mean.r << " " << edge.mean.g << " " << edge.mean.b;
  EXPECT_GT(edge.mean.g, edge.mean.b + 0.05f) << edge.mean.r << " " << edge.mean.g << " " << edge.mean.b;
  EXPECT_GT(edge.lumaSpread, 0.015f) << "the ground's edge is one flat colour";
}

TEST_F(WorldLook, EndlessFliesOverGroundOfItsOwnUnderHaze) {
  Image img;
  if (!Shoot("endless_640x360", "Endless", 640, 360, &img)) GTEST_SKIP() << "no off-screen GL context here";
  // Between the horizon and the floor: the first phase's meadow, green (pale blocks in fog are grey-blue).
  const Band ground = Measure(img, 0.05f, 0.95f, 0.62f, 0.85f);
  EXPECT_GT(ground.mean.g, ground.mean.r + 0.15f) << ground.mean.r << " " << ground.mean.g << " " << ground.mean.b;
  EXPECT_GT(ground.mean.g, ground.mean.b + 0.15f) << ground.mean.r << " " << ground.mean.g << " " << ground.mean.b;
  // The bottom edge is earth, the top haze.
  const Band edge = Measure(img, 0.25f, 0.75f, 0.93f, 0.99f);
  EXPECT_GT(edge.mean.r, edge.mean.b + 0.1f);
  ExpectHaze(Measure(img, 0.1f, 0.36f, 0.02f, 0.1f));
}

}  // namespace
}  // namespace hw::test
