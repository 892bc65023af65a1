#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/text/text_raster.h"
#include "tests/engine/text/text_fixture.h"

namespace hw::text {
namespace {

TEST_F(TextFixture, LatinRunsLeftToRight) {
  TextLayout l = Lay("Hello");
  ASSERT_EQ(l.glyphs.size(), 5u);
  EXPECT_FALSE(l.rightToLeft);
  EXPECT_EQ(l.LineCount(), 1);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(l.glyphs[i].cluster, static_cast<int>(i));
    EXPECT_NE(l.glyphs[i].glyphId, 0u) << "missing glyph";
    if (i) {
      EXPECT_GT(l.glyphs[i].x0, l.glyphs[i - 1].x0);
    }
  }
  // The two l's are one glyph.
  EXPECT_EQ(l.glyphs[2].glyphId, l.glyphs[3].glyphId);
  EXPECT_GT(l.width, 24.0f);
  EXPECT_GT(l.height, 24.0f);
}

TEST_F(TextFixture, ArabicJoinsAndRunsRightToLeft) {
  const char* word = "سلام";  // seen, lam, alef, meem
  TextLayout joined = Lay(word);
  EXPECT_TRUE(joined.rightToLeft);
  auto logical = Logical(joined);
  ASSERT_GE(logical.size(), 3u);  // lam-alef may form one ligature
  for (size_t i = 1; i < logical.size(); ++i) EXPECT_LT(logical[i].x0, logical[i - 1].x0) << i;

  // The same letters alone take their isolated forms.
  std::set<uint32_t> isolated;
  for (const char* letter : {"س", "ل", "ا", "م"}) {
    TextLayout one = Lay(letter);
    ASSERT_EQ(one.glyphs.size(), 1u);
    isolated.insert(one.glyphs[0].glyphId);
  }
  ASSERT_EQ(isolated.size(), 4u);
  // Seen takes its initial form and lam joins alef (medial lam or a lam-alef
  // ligature); meem follows alef, which never joins forwards, so it stays isolated.
  EXPECT_EQ(isolated.count(logical.front().glyphId), 0u) << "seen did not join";
  EXPECT_EQ(isolated.count(logical[1].glyphId), 0u) << "lam did not join";
  EXPECT_EQ(isolated.count(logical.back().glyphId), 1u);
  // All glyphs come from the Arabic font.
  const Font* arabic = fonts.Get(FontFamily::Arabic, false);
  ASSERT_NE(arabic, nullptr);
  for (const GlyphQuad& g : joined.glyphs) EXPECT_EQ(g.fontId, arabic->id);
}

TEST_F(TextFixture, MixedLineFollowsTheBidiAlgorithm) {
  // "Level " + Arabic "المرحلة الأولى" + " ok": LTR paragraph with one RTL block.
  const std::string text = "Level المرحلة الأولى ok";
  TextLayout l = Lay(text);
  EXPECT_FALSE(l.rightToLeft);
  const int arabicStart = 6, arabicEnd = 6 + 14;  // code points
  // Visual order: the Latin prefix, then the Arabic glyphs as one block, then the suffix.
  std::vector<int> zone;
  for (const GlyphQuad& g : l.glyphs) zone.push_back(g.cluster < arabicStart ? 0 : g.cluster < arabicEnd ? 1 : 2);
  EXPECT_TRUE(std::is_sorted(zone.begin(), zone.end()));
  // Inside the block, logical order runs right to left.
  int lastCluster = 1 << 30;
  float lastX = -1;
  for (const GlyphQuad& g : l.glyphs) {
    if (g.cluster < arabicStart || g.cluster >= arabicEnd) continue;
    EXPECT_LE(g.cluster, lastCluster);
    EXPECT_GE(g.x0, lastX);
    lastCluster = g.cluster, lastX = g.x0;
  }
  // The second Arabic word (logically later) sits left of the first.
  float firstWordX = 0, secondWordX = 0;
  for (const GlyphQuad& g : l.glyphs) {
    if (g.cluster == arabicStart) firstWordX = g.x0;
    if (g.cluster == arabicStart + 8) secondWordX = g.x0;
  }
  EXPECT_LT(secondWordX, firstWordX);

  // In a right-to-left paragraph the Latin word goes to the left end.
  TextLayout r = Lay("مرحبا Hoopwing");
  EXPECT_TRUE(r.rightToLeft);
  auto lg = Logical(r);
  EXPECT_LT(lg.back().x0, lg.front().x0);
  // A forced direction overrides the first strong character.
  TextStyle ltr;
  ltr.direction = Direction::LeftToRight;
  EXPECT_FALSE(Lay("مرحبا Hoopwing", ltr).rightToLeft);
}

TEST_F(TextFixture, CyrillicHasGlyphsAndCoverage) {
  TextLayout l = Lay("Привет, мир");
  ASSERT_EQ(l.glyphs.size(), 10u);  // the space draws nothing
  for (const GlyphQuad& g : l.glyphs) EXPECT_NE(g.glyphId, 0u);
  RgbaImage img(static_cast<int>(l.width) + 4, static_cast<int>(l.height) + 4, Color::Black());
  DrawLayout(l, atlas, img, 2, 2, Color::White());
  int lit = 0;
  for (size_t i = 0; i < img.pixels.size(); i += 4) lit += img.pixels[i] > 128;
  EXPECT_GT(lit, 100);
}

TEST_F(TextFixture, WrapsAtSpacesWithinTheWidth) {
  TextStyle s;
  s.pixelSize = 20;
  s.maxWidth = 120;
  TextLayout l = Lay("Hold to climb and release to dive through the rings", s);
  ASSERT_GT(l.LineCount(), 2);
  for (float w : l.lineWidths) EXPECT_LE(w, 120.0f);
  for (const GlyphQuad& g : l.glyphs) EXPECT_LE(g.x1, 121.0f);
  // Lines stack downwards and keep logical order.
  for (size_t i = 1; i < l.glyphs.size(); ++i) {
    EXPECT_GE(l.glyphs[i].line, l.glyphs[i - 1].line);
    EXPECT_GT(l.glyphs[i].cluster, l.glyphs[i - 1].cluster);
  }
  EXPECT_GT(l.glyphs.back().y0, l.glyphs.front().y0 + 2 * 20);
  // A word longer than the width is cut rather than overflowing.
  TextLayout longWord = Lay("Supercalifragilisticexpialidocious", s);
  EXPECT_GT(longWord.LineCount(), 1);
  for (float w : longWord.lineWidths) EXPECT_LE(w, 120.0f);
  // Explicit line breaks.
  EXPECT_EQ(Lay("a\nb\n\nc").LineCount(), 4);
  EXPECT_EQ(Lay("").LineCount(), 0);
}

TEST_F(TextFixture, HorizontalAndVerticalAlignment) {
  TextStyle s;
  s.maxWidth = 400;
  s.boxHeight = 200;
  auto left = [&](std::string_view text, HAlign a, VAlign v = VAlign::Top) {
    s.hAlign = a;
    s.vAlign = v;
    TextLayout l = Lay(text, s);
    float minX = 1e9f, minY = 1e9f;
    for (const GlyphQuad& g : l.glyphs) minX = std::min(minX, g.x0), minY = std::min(minY, g.y0);
    return std::pair{minX, minY};
  };
  TextLayout plain = Lay("PLAY", s);
  const float w = plain.width;
  EXPECT_NEAR(left("PLAY", HAlign::Left).first, 0, 4);
  EXPECT_NEAR(left("PLAY", HAlign::Center).first, (400 - w) / 2, 4);
  EXPECT_NEAR(left("PLAY", HAlign::Right).first, 400 - w, 4);
  EXPECT_NEAR(left("PLAY", HAlign::Natural).first, 0, 4);
  // Natural alignment is right for a right-to-left paragraph.
  EXPECT_GT(left("العب", HAlign::Natural).first, 300);
  const float top = left("PLAY", HAlign::Left, VAlign::Top).second;
  const float mid = left("PLAY", HAlign::Left, VAlign::Middle).second;
  const float bottom = left("PLAY", HAlign::Left, VAlign::Bottom).second;
  EXPECT_NEAR(mid - top, (200 - plain.height) / 2, 1);
  EXPECT_NEAR(bottom - top, 200 - plain.height, 1);
  // Line spacing scales the distance between lines.
  TextStyle one, two;
  two.lineSpacing = 2;
  auto gap = [&](const TextStyle& st) {
    TextLayout l = Lay("A\nA", st);
    return l.glyphs[1].y0 - l.glyphs[0].y0;
  };
  EXPECT_NEAR(gap(two), 2 * gap(one), 1.5f);
}

TEST_F(TextFixture, AtlasRasterisesEachGlyphOnce) {
  Lay("aaaa");
  EXPECT_EQ(atlas.RasterisedCount(), 1u);
  ASSERT_EQ(atlas.Pages().size(), 1u);
  EXPECT_TRUE(atlas.Pages()[0].dirty);
  atlas.ClearDirty(0);
  Lay("a a");
  EXPECT_EQ(atlas.RasterisedCount(), 2u);  // the space is new, drawn as nothing
  EXPECT_FALSE(atlas.Pages()[0].dirty);
  TextStyle big;
  big.pixelSize = 48;
  Lay("a", big);
  EXPECT_EQ(atlas.RasterisedCount(), 3u);  // another size is another glyph
  EXPECT_TRUE(atlas.Pages()[0].dirty);
  // Filling a page adds pages; earlier glyphs keep their place.
  const TextLayout first = Lay("a");
  TextStyle huge;
  huge.pixelSize = 120;
  Lay("ABCDEFGHIJKLMNOPQRSTUVWXYZ", huge);
  EXPECT_GT(atlas.Pages().size(), 1u);
  const TextLayout again = Lay("a");
  EXPECT_EQ(again.glyphs[0].u0, first.glyphs[0].u0);
  EXPECT_EQ(again.glyphs[0].page, first.glyphs[0].page);
}

TEST_F(TextFixture, CachedLayoutsAreReused) {
  TextStyle s;
  const TextLayout* a = &shaper.Cached("LEVEL 3", s);
  const TextLayout* b = &shaper.Cached("LEVEL 3", s);
  EXPECT_EQ(a, b);
  EXPECT_EQ(shaper.CacheMisses(), 1u);
  const float width24 = a->width;  // the reference lasts only until the next call
  s.pixelSize = 30;
  EXPECT_GT(shaper.Cached("LEVEL 3", s).width, width24);
  EXPECT_EQ(shaper.CacheMisses(), 2u);
  shaper.SetCacheCapacity(2);
  shaper.Cached("one", s);
  shaper.Cached("two", s);
  shaper.Cached("one", s);
  shaper.Cached("three", s);  // evicts "two", the least recently used
  const uint64_t misses = shaper.CacheMisses();
  shaper.Cached("one", s);
  EXPECT_EQ(shaper.CacheMisses(), misses);
  shaper.Cached("two", s);
  EXPECT_EQ(shaper.CacheMisses(), misses + 1);
  EXPECT_LE(shaper.CacheSize(), 2u);
}

TEST(TextFonts, MissingFontFolderLogsAndDrawsNothing) {
  FontLibrary fonts;
  fonts.SetFontDirectory(HW_TEST_BINARY_DIR "/no-fonts-here");
  GlyphAtlas atlas;
  TextShaper shaper(fonts, atlas);
  LogCapture log;
  TextLayout l;
  shaper.Layout("Hello", {}, l);
  EXPECT_TRUE(l.glyphs.empty());
  EXPECT_TRUE(log.ContainsSubstring("Cannot load font"));
  EXPECT_TRUE(log.ContainsSubstring("no-fonts-here"));
}

TEST(TextFonts, FolderFromTheEnvironment) {
  ::setenv("HOOPWING_FONT_DIR", "/opt/fonts", 1);
  FontLibrary fonts;
  EXPECT_EQ(fonts.FontDirectory(), std::filesystem::path("/opt/fonts"));
  fonts.SetFontDirectory("/other");
  EXPECT_EQ(fonts.FontDirectory(), std::filesystem::path("/other"));
  ::unsetenv("HOOPWING_FONT_DIR");
}

TEST_F(TextFixture, MalformedUtf8DrawsReplacementsNotGarbage) {
  TextLayout l = Lay("A\xFF" "B");
  ASSERT_EQ(l.glyphs.size(), 3u);
  EXPECT_EQ(l.glyphs[0].cluster, 0);
  EXPECT_EQ(l.glyphs[2].cluster, 2);
}

}  // namespace
}  // namespace hw::text
