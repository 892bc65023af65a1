// The word table shipped in content/text against the game's identifiers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/l10n/localization.h"
#include "engine/l10n/word_table.h"
#include "game/core/supported_languages.h"
#include "game/core/word_ids.h"

namespace hw {
namespace {

// The path is joined from adjacent literals at compile time, so HW_TEST_CONTENT_DIR has to be a
// string literal macro.
const char* kTable = HW_TEST_CONTENT_DIR "/text/words.tsv";

// Works in both directions: the loops find identifiers that lack a text in some language, while
// the size check finds rows beyond the identifiers. The load is asserted because nothing after it
// means anything without a table.
TEST(ShippedWordTable, EveryIdentifierHasATextInEveryLanguage) {
  l10n::WordTable table;
  std::string error;
  ASSERT_TRUE(table.LoadFile(kTable, &error)) << error;
  EXPECT_EQ(table.Size(), static_cast<size_t>(kWordIDCount)) << "rows that are no identifier";
  for (SupportedLanguages lang : AllSupportedLanguages()) {
    for (std::string_view name : WordIDNames()) {
      EXPECT_FALSE(table.Text(name, static_cast<int>(lang)).empty())
          << name << " has no " << SupportedLanguageName(lang) << " text";
    }
  }
}

TEST(ShippedWordTable, TwentyFiveDistinctHints) {
  l10n::Localization loc;
  loc.SetIdentifierNames(WordIDNames());
  ASSERT_TRUE(loc.LoadTable(kTable));
  int hints = 0;
  // rfind with start position 0 can only match at the very beginning, so this is a prefix test,
  // and each match adds 1 to the count.
  for (std::string_view name : WordIDNames()) hints += name.rfind("HINT_LOADING_", 0) == 0;
  EXPECT_EQ(hints, kLoadingHintCount);
  for (SupportedLanguages lang : AllSupportedLanguages()) {
    std::set<std::string> texts;
    for (int i = 0; i < kLoadingHintCount; ++i) {
      // Relies on the hint identifiers having consecutive values from kFirstLoadingHint on.
      const int id = static_cast<int>(kFirstLoadingHint) + i;
      const std::string_view text = loc.Text(id, static_cast<int>(lang));
      // The set below would not notice a fallback, since the identifier names differ from one
      // another and would count as distinct texts too.
      EXPECT_NE(text, loc.IdentifierName(id)) << "hint falls back to its name";
      texts.insert(std::string(text));
    }
    // A text used for two hints goes into the set once, so one duplicate leaves the size one
    // short.
    EXPECT_EQ(texts.size(), static_cast<size_t>(kLoadingHintCount)) << SupportedLanguageName(lang);
  }
}

TEST(ShippedWordTable, SampleTexts) {
  l10n::Localization loc;
  loc.SetIdentifierNames(WordIDNames());
  ASSERT_TRUE(loc.LoadTable(kTable));
  // Both enums are cast because Text takes plain integers, and the result is copied into a string
  // of its own.
  auto text = [&](WordIDs id, SupportedLanguages lang) {
    return std::string(loc.Text(static_cast<int>(id), static_cast<int>(lang)));
  };
  EXPECT_EQ(text(WordIDs::PLAY, SupportedLanguages::English), "PLAY");
  EXPECT_EQ(text(WordIDs::NEXTLEVEL, SupportedLanguages::English), "NEXT LEVEL");
  EXPECT_EQ(text(WordIDs::LEVEL7, SupportedLanguages::English), "LEVEL 7");
  EXPECT_EQ(text(WordIDs::UPGRADE17, SupportedLanguages::English), "Upgrade 17");
  EXPECT_EQ(text(WordIDs::WSPACE, SupportedLanguages::English), "W / SPACE");
  EXPECT_EQ(text(WordIDs::PLAY, SupportedLanguages::Turkish), "OYNA");
  EXPECT_EQ(text(WordIDs::LANGNAMES, SupportedLanguages::Russian), "Русский");
  EXPECT_EQ(text(WordIDs::LANGNAMES, SupportedLanguages::Arabic), "العربية");
}

}  // namespace
}  // namespace hw
