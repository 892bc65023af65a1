/*
 * Checks the game's word identifiers and its list of supported languages, both of which pair a
 * fixed number with a name. The identifier tests pin sample values, then walk the whole range from
 * number to name and back, and finally try names that must not match. The language tests do the
 * same for value, name and code, and also compare each language with the engine's own language
 * list. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/l10n/language_info.h"
#include "game/core/supported_languages.h"
#include "game/core/word_ids.h"

namespace hw {
namespace {

// Pins numbers that must survive edits to the enum: an entry inserted in the middle shifts the
// later ones and fails here. Numbered runs are pinned at their ends, for example LEVEL1 at 24 and
// LEVEL10 at 33, nine apart, or UPGRADE1 at 62 and UPGRADE17 at 78, sixteen apart.
TEST(WordIDs, FixedValues) {
  struct Case {
    WordIDs id;
    int value;
    const char* name;
  } cases[] = {
      // clang-format off
      {WordIDs::CORRECT, 0, "CORRECT"},         {WordIDs::Madeby, 7, "Madeby"},
      {WordIDs::LEVEL, 14, "LEVEL"},            {WordIDs::Watchadsandearnextramoney, 22, "Watchadsandearnextramoney"},
      {WordIDs::LEVEL1, 24, "LEVEL1"},          {WordIDs::LEVEL10, 33, "LEVEL10"},
      {WordIDs::PAUSEP, 53, "PAUSEP"},          {WordIDs::UPGRADE1, 62, "UPGRADE1"},
      {WordIDs::UPGRADE8, 69, "UPGRADE8"},      {WordIDs::UPGRADE9, 70, "UPGRADE9"},
      {WordIDs::UPGRADE17, 78, "UPGRADE17"},    {WordIDs::WRONGANSWER, 79, "WRONGANSWER"},
      {WordIDs::FAILaa, 81, "FAILaa"},          {WordIDs::Test_ID, 82, "Test_ID"},
      {WordIDs::COLLECTEDGEMS, 99, "COLLECTEDGEMS"}, {WordIDs::LANGNAMES, 104, "LANGNAMES"},
      {WordIDs::HINT_LOADING_001, 105, "HINT_LOADING_001"},
      {WordIDs::HINT_LOADING_025, 129, "HINT_LOADING_025"},
      {WordIDs::CONTROLS, 130, "CONTROLS"},     {WordIDs::XACTIVE, 134, "XACTIVE"},
      {WordIDs::ATTEMPT, 135, "ATTEMPT"},       {WordIDs::LETGOTODIVE, 138, "LETGOTODIVE"},
      {WordIDs::SKIN_DART, 139, "SKIN_DART"},   {WordIDs::SKIN_DRAGONFLY, 150, "SKIN_DRAGONFLY"},
      // clang-format on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.id), c.value) << c.name;
    EXPECT_EQ(WordIDName(c.id), c.name);
  }
}

// Together the checks prove a one-to-one mapping without gaps: each value below kWordIDCount has a
// name, no name occurs twice, and looking the name up gives the same value again.
TEST(WordIDs, ConsecutiveNamesRoundTrip) {
  std::set<std::string> seen;
  for (int v = 0; v < kWordIDCount; ++v) {
    const std::string_view name = WordIDName(static_cast<WordIDs>(v));
    ASSERT_FALSE(name.empty()) << "no identifier with value " << v;
    // insert reports false in second when the name was already in the set.
    EXPECT_TRUE(seen.insert(std::string(name)).second) << name << " twice";
    auto back = WordIDFromName(name);
    ASSERT_TRUE(back.has_value()) << name;
    EXPECT_EQ(static_cast<int>(*back), v);
  }
  EXPECT_EQ(WordIDNames().size(), static_cast<size_t>(kWordIDCount));
  // The first value past the end and a negative one both give an empty name, so callers can test
  // for empty.
  EXPECT_TRUE(WordIDName(static_cast<WordIDs>(kWordIDCount)).empty());
  EXPECT_TRUE(WordIDName(static_cast<WordIDs>(-1)).empty());
}

TEST(WordIDs, HintsAreNumberedFromTheirName) {
  for (int n = 1; n <= kLoadingHintCount; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "HINT_LOADING_%03d", n);
    auto id = WordIDFromName(name);
    ASSERT_TRUE(id.has_value()) << name;
    // With n = 1 this gives 105 and with n = 25 it gives 129, the two ends pinned in FixedValues.
    EXPECT_EQ(static_cast<int>(*id), 104 + n);
  }
}

// The lookup respects case, so Madeby is not found as MADEBY. The last two names lie one past the
// end of their numbered runs.
TEST(WordIDs, NameLookupIsExact) {
  EXPECT_FALSE(WordIDFromName("MADEBY").has_value());
  EXPECT_FALSE(WordIDFromName("level").has_value());
  EXPECT_FALSE(WordIDFromName("").has_value());
  EXPECT_FALSE(WordIDFromName("HINT_LOADING_026").has_value());
  EXPECT_FALSE(WordIDFromName("UPGRADE18").has_value());
}

// The cases stand in the order AllSupportedLanguages() returns them, because the loop compares the
// two by index. A new language needs a row at the matching place.
TEST(SupportedLanguages, ValuesNamesCodes) {
  struct Case {
    SupportedLanguages lang;
    int value;
    const char* name;
    const char* code;
  } cases[] = {
      {SupportedLanguages::Arabic, 1, "Arabic", "ar"},
      {SupportedLanguages::English, 10, "English", "en"},
      {SupportedLanguages::German, 15, "German", "de"},
      {SupportedLanguages::Portuguese, 28, "Portuguese", "por"},
      {SupportedLanguages::Russian, 30, "Russian", "ru"},
      {SupportedLanguages::Spanish, 34, "Spanish", "es"},
      {SupportedLanguages::Turkish, 37, "Turkish", "tr"},
  };
  // Asserted, not just expected, since the loop indexes the list by the number of cases.
  ASSERT_EQ(AllSupportedLanguages().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(AllSupportedLanguages()[i], c.lang);
    EXPECT_EQ(static_cast<int>(c.lang), c.value);
    EXPECT_EQ(SupportedLanguageName(c.lang), c.name);
    EXPECT_EQ(SupportedLanguageCode(c.lang), c.code);
    EXPECT_EQ(SupportedLanguageFromCode(c.code), c.lang);
    EXPECT_EQ(SupportedLanguageFromName(c.name), c.lang);
    EXPECT_EQ(SupportedLanguageFromValue(c.value), c.lang);
    // The engine's package numbering and names agree with the game's.
    const l10n::LanguageInfo* info = l10n::FindLanguage(c.value);
    // Has to stop the test on null, as the next line reads through the pointer.
    ASSERT_NE(info, nullptr) << c.name;
    EXPECT_EQ(info->name, c.name);
  }
}

// Portuguese uses the three-letter code "por", so the usual "pt" is rejected like any other
// unknown code. Codes and names respect case.
TEST(SupportedLanguages, UnknownCodesAndNames) {
  EXPECT_EQ(SupportedLanguageCode(SupportedLanguages::Portuguese).size(), 3u);
  for (const char* code : {"pt", "EN", "fr", "", "english"}) {
    EXPECT_FALSE(SupportedLanguageFromCode(code).has_value()) << code;
  }
  EXPECT_FALSE(SupportedLanguageFromName("english").has_value());
  // The values are sparse: 0 lies before Arabic at 1, 14 falls between English at 10 and German at
  // 15, and 2 just after Arabic.
  EXPECT_FALSE(SupportedLanguageFromValue(0).has_value());
  EXPECT_FALSE(SupportedLanguageFromValue(14).has_value());
  EXPECT_TRUE(SupportedLanguageName(static_cast<SupportedLanguages>(2)).empty());
}

}  // namespace
}  // namespace hw
