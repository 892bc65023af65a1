// Renders a small panel with English, Russian and Arabic lines into a PNG under
// the build folder, for a person to look at, and checks it roughly.
#include <gtest/gtest.h>

#include "engine/text/text_raster.h"
#include "tests/engine/text/text_fixture.h"

namespace hw::text {
namespace {

TEST_F(TextFixture, PanelWithThreeScriptsWritesAPng) {
  const int w = 520, h = 220;
  RgbaImage img(w, h, Color(0.08f, 0.10f, 0.18f, 1));
  TextStyle s;
  s.pixelSize = 34;
  s.maxWidth = 480;
  s.hAlign = HAlign::Natural;
  const char* lines[] = {"NEXT LEVEL", "СЛЕДУЮЩИЙ УРОВЕНЬ", "المرحلة التالية"};
  for (int i = 0; i < 3; ++i) {
    const TextLayout& l = shaper.Cached(lines[i], s);
    ASSERT_FALSE(l.glyphs.empty()) << lines[i];
    DrawLayout(l, atlas, img, 20, 20 + i * 64, Color(1, 0.85f, 0.2f, 1));
  }
  const std::filesystem::path file = std::filesystem::path(HW_TEST_BINARY_DIR) / "test_output" / "text_panel.png";
  std::string error;
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(WritePng(file.string(), img, &error)) << error;
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  // The Arabic line is right-aligned: ink in its right half, none at the far left.
  int leftInk = 0, rightInk = 0;
  for (int y = 148; y < 210; ++y) {
    for (int x = 20; x < 500; ++x) {
      if (img.At(x, y)[0] > 128) (x < 150 ? leftInk : rightInk)++;
    }
  }
  EXPECT_EQ(leftInk, 0);
  EXPECT_GT(rightInk, 200);
}

}  // namespace
}  // namespace hw::text
