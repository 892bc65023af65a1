// Every text of the shipped word table, in every language and in both weights,
// shapes with a real glyph for each character in the fonts this build draws
// with: the system's Noto fonts on the desktop, the fonts cut down to the game's
// own texts that the browser build packs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/l10n/word_table.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_shaper.h"
#include "game/core/supported_languages.h"
#include "game/core/word_ids.h"

namespace hw {
namespace {

TEST(WordTableGlyphs, EveryTextShapesWithoutAMissingGlyph) {
  l10n::WordTable table;
  std::string error;
  ASSERT_TRUE(table.LoadFile(HW_TEST_CONTENT_DIR "/text/words.tsv", &error)) << error;
  LogCapture log;
  text::FontLibrary fonts;
  text::GlyphAtlas atlas{1024};
  text::TextShaper shaper{fonts, atlas};
  std::vector<std::string> asked;  // complete fonts asked for: none should be
  fonts.SetCompleteFontFetch([&](text::FontFamily, bool, const char* file) { asked.push_back(file); });
  text::TextLayout layout;
  std::vector<std::string> missing;
  int glyphs = 0;
  for (SupportedLanguages lang : AllSupportedLanguages()) {
    for (std::string_view name : WordIDNames()) {
      const std::string_view words = table.Text(name, static_cast<int>(lang));
      for (bool bold : {false, true}) {
        text::TextStyle style;
        style.bold = bold;
        shaper.Layout(words, style, layout);
        for (const text::GlyphQuad& g : layout.glyphs) {
          ++glyphs;
          if (g.glyphId == 0 && missing.size() < 20)
            missing.push_back(std::string(name) + " (" + std::string(SupportedLanguageName(lang)) +
                              (bold ? ", bold" : "") + "): \"" + std::string(words) + "\"");
        }
      }
    }
  }
  EXPECT_GT(glyphs, 1000);  // the table was drawn at all
  for (const std::string& m : missing) ADD_FAILURE() << "missing glyph in " << m;
  for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  EXPECT_TRUE(asked.empty()) << "a word needs a complete font: " << asked.front();
}

}  // namespace
}  // namespace hw
