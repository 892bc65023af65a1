// Fonts cut down to the game's own texts, with the complete ones fetched when a
// text needs a glyph outside the cut: asked for once, laid out again on arrival.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_shaper.h"
#include "tests/support/temp_content.h"

namespace hw::text {
namespace {

#if defined(__EMSCRIPTEN__)
TEST(CompleteFonts, NeedTheSystemFonts) {
  GTEST_SKIP() << "the page has only the packed fonts; the page test fetches the complete ones";
}
#else
// A stand-in for a cut: the Arabic font in the Latin slot has Latin digits and
// no Cyrillic, as a cut without Russian would.
struct CompleteFonts : ::testing::Test {
  CompleteFonts() {
    const std::filesystem::path system = "/usr/share/fonts/truetype/noto";
    for (const char* name : {"NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf"})
      std::filesystem::copy_file(system / "NotoSansArabic-Regular.ttf", dir.Path(name).c_str());
    for (const char* name : {"NotoSans-Bold.ttf", "NotoSansArabic-Bold.ttf"})
      std::filesystem::copy_file(system / "NotoSansArabic-Bold.ttf", dir.Path(name).c_str());
    std::filesystem::copy_file(system / "NotoSansMath-Regular.ttf", dir.Path("NotoSansMath-Regular.ttf").c_str());
    fonts.SetFontDirectory(dir.Path(""));
    fonts.SetCompleteFontFetch([this](FontFamily family, bool bold, const char* file) {
      asked.push_back({family, bold, file});
    });
  }
  struct Ask {
    FontFamily family;
    bool bold;
    std::string file;
  };
  test::TempContent dir;
  FontLibrary fonts;
  GlyphAtlas atlas{256};
  TextShaper shaper{fonts, atlas};
  std::vector<Ask> asked;
  static int Missing(const TextLayout& l) {
    int n = 0;
    for (const GlyphQuad& g : l.glyphs) n += g.glyphId == 0;
    return n;
  }
};

TEST_F(CompleteFonts, AGlyphOutsideTheCutAsksForTheCompleteFontOnceAndIsDrawnOnArrival) {
  TextLayout l;
  shaper.Layout("12", TextStyle{}, l);  // in the cut: nothing asked
  EXPECT_EQ(Missing(l), 0);
  EXPECT_TRUE(asked.empty());
  const TextLayout& before = shaper.Cached("Жук 7", TextStyle{});
  EXPECT_EQ(Missing(before), 3);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].family, FontFamily::Sans);
  EXPECT_FALSE(asked[0].bold);
  EXPECT_EQ(asked[0].file, "NotoSans-Regular.ttf");
  shaper.Layout("Ёж", TextStyle{}, l);  // still on its way: not asked again
  EXPECT_EQ(asked.size(), 1u);

  const uint64_t generation = fonts.Generation();
  ASSERT_TRUE(
      fonts.CompleteFontArrived(FontFamily::Sans, false, "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"));
  EXPECT_NE(fonts.Generation(), generation);
  const TextLayout& after = shaper.Cached("Жук 7", TextStyle{});  // the cached layout is made again
  EXPECT_EQ(Missing(after), 0);
  // The bold weight is its own font: asked for when a bold text needs it.
  TextStyle bold;
  bold.bold = true;
  shaper.Layout("Жук", bold, l);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[1].bold);
}

TEST_F(CompleteFonts, AFileThatCannotBeReadLeavesTheBoxesAndSaysSo) {
  LogCapture log;
  TextLayout l;
  shaper.Layout("Жук", TextStyle{}, l);
  ASSERT_EQ(asked.size(), 1u);
  const uint64_t generation = fonts.Generation();
  EXPECT_FALSE(fonts.CompleteFontArrived(FontFamily::Sans, false, dir.Path("nothing-here.ttf")));
  EXPECT_EQ(fonts.Generation(), generation);
  EXPECT_TRUE(log.ContainsSubstring("nothing-here.ttf"));
  shaper.Layout("Жук", TextStyle{}, l);
  EXPECT_EQ(Missing(l), 3);
  EXPECT_EQ(asked.size(), 1u);  // not asked again
}
#endif

}  // namespace
}  // namespace hw::text
