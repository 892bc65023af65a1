// The flight test level drawn off-screen through the window loop's screenshot run.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/options.h"
#include "app/windowed_runner.h"
#include "engine/core/paths.h"
#include "engine/image/image.h"

namespace hw::test {
namespace {

TEST(FlightScreenshot, LevelShowsSkyAboveAndTheCraftAndRingsInTheMiddle) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(HW_TEST_BINARY_DIR) / "flight_screenshot_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  app::Options o;
  o.scene = "FlightTest";
  o.contentDir = HW_TEST_CONTENT_DIR;
  o.prefsPath = (dir / "prefs.db").string();
  o.screenshot = (dir / "shot.png").string();
  o.frames = 20;
  int code = app::RunScreenshot(o);
  if (code != 0 && !fs::exists(o.screenshot)) GTEST_SKIP() << "no off-screen GL context here";
  ASSERT_EQ(code, 0);

  Image img;
  std::string why;
  ASSERT_TRUE(ReadPng(o.screenshot, &img, &why)) << why;
  ASSERT_GT(img.width, 100);
  ASSERT_GT(img.height, 100);
  // The top rows are sky: blue above red, and no two far apart.
  Color first = img.GetPixel(0, 0);
  for (int x = 0; x < img.width; x += img.width / 8) {
    Color c = img.GetPixel(x, 2);
    EXPECT_GT(c.b, 0.6f) << "x=" << x;
    EXPECT_GT(c.b, c.r + 0.2f) << "x=" << x;
    EXPECT_NEAR(c.b, first.b, 0.1f);
  }
  // The middle holds the orange craft and the golden rings: warm pixels the sky has none of.
  int warm = 0;
  for (int y = img.height * 3 / 10; y < img.height * 7 / 10; ++y)
    for (int x = img.width / 4; x < img.width * 3 / 4; ++x) {
      Color c = img.GetPixel(x, y);
      if (c.r > c.b + 0.3f) ++warm;
    }
  EXPECT_GT(warm, 500);
}

}  // namespace
}  // namespace hw::test

// Mesa's EGL driver keeps a few per-process allocations until exit; leak checks
// would only report those.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
