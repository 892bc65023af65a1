#include <gtest/gtest.h>

#include <string>

#include "engine/l10n/language_info.h"
#include "engine/l10n/word_table.h"

namespace hw::l10n {
namespace {

TEST(WordTable, ParsesColumnsInAnyOrderWithEscapes) {
  WordTable t;
  std::string err;
  const char* text =
      "\xEF\xBB\xBF# comment\r\n"
      "id\tru\ten\r\n"
      "\r\n"
      "PLAY\tИГРАТЬ\tPLAY\r\n"
      "TWO\tдве\\nстроки\ttwo\\nlines \\\\ and\\ttab\n"
      "EMPTY\t\tonly english\n";
  ASSERT_TRUE(t.Parse(text, "mem", &err)) << err;
  EXPECT_EQ(t.Size(), 3u);
  EXPECT_EQ(t.Text("PLAY", kRussian), "ИГРАТЬ");
  EXPECT_EQ(t.Text("PLAY", kEnglish), "PLAY");
  EXPECT_EQ(t.Text("TWO", kEnglish), "two\nlines \\ and\ttab");
  EXPECT_EQ(t.Text("EMPTY", kRussian), "");
  EXPECT_EQ(t.Text("PLAY", kGerman), "");  // no column
  EXPECT_TRUE(t.HasColumn(kRussian));
  EXPECT_FALSE(t.HasColumn(kGerman));
  EXPECT_EQ(t.Text("NOPE", kEnglish), "");
}

TEST(WordTable, BrokenFilesAreRefusedWithLineAndField) {
  struct Case {
    const char* text;
    const char* expected;  // part of the message
  } cases[] = {
      {"name\ten\nA\ta\n", "words.tsv:1: the header must start"},
      {"id\ten\txx\n", "words.tsv:1: field 3: unknown language code \"xx\""},
      {"id\ten\ten\n", "appears twice"},
      {"id\n", "names no language"},
      {"# only a comment\n", "no header line"},
      {"id\ten\tde\nA\ta\tb\nB\tb\n", "words.tsv:3: expected 3 tab-separated fields, found 2"},
      {"id\ten\nA\ta\textra\n", "words.tsv:2: expected 2 tab-separated fields, found 3"},
      {"id\ten\n\ta\n", "words.tsv:2: field 1 (id) is empty"},
      {"id\ten\nA\ta\nA\tb\n", "words.tsv:3: field 1 (id): \"A\" appears twice"},
      {"id\ten\tde\nA\ta\tbad\\q\n", "words.tsv:2: field 3 (de): unknown escape \\q"},
      {"id\ten\nA\tends\\\n", "words.tsv:2: field 2 (en): ends with a lone backslash"},
      {"id\ten\nA\tok\nB\t\xC3\x28\n", "words.tsv:3: invalid UTF-8"},
      {"id\ten\nA\t\xED\xA0\x80\n", "words.tsv:2: invalid UTF-8"},  // surrogate
      {"id\ten\nA\t\xC0\xAF\n", "words.tsv:2: invalid UTF-8"},      // overlong
  };
  for (const Case& c : cases) {
    WordTable t;
    std::string err;
    ASSERT_TRUE(t.Parse("id\ten\nKEEP\tkept\n", "good", &err));
    EXPECT_FALSE(t.Parse(c.text, "words.tsv", &err)) << c.text;
    EXPECT_NE(err.find(c.expected), std::string::npos) << "message: " << err;
    // The table that was there stays whole.
    EXPECT_EQ(t.Size(), 1u);
    EXPECT_EQ(t.Text("KEEP", kEnglish), "kept");
  }
}

TEST(WordTable, MissingFileIsAnError) {
  WordTable t;
  std::string err;
  EXPECT_FALSE(t.LoadFile(HW_TEST_BINARY_DIR "/no/such/words.tsv", &err));
  EXPECT_NE(err.find("cannot open"), std::string::npos) << err;
}

TEST(LanguageInfo, LocaleDefaults) {
  struct Case {
    const char* locale;
    int language;
  } cases[] = {
      {"de_DE.UTF-8", kGerman}, {"fr_FR", kEnglish},      {"C", kEnglish},
      {"POSIX", kEnglish},      {"", kEnglish},           {"pt_BR.UTF-8", kPortuguese},
      {"pt_PT", kPortuguese},   {"tr_TR.UTF-8", kTurkish}, {"ru_RU.KOI8-R", kRussian},
      {"ar_EG.UTF-8@x", kArabic}, {"es", kSpanish},        {"en_GB", kEnglish},
      {"pt-BR", kPortuguese},   {"TR_tr", kTurkish},       {"C.UTF-8", kEnglish},
      {"ara_EG", kEnglish},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(LanguageInfo, SystemLocaleOrder) {
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "tr_TR.UTF-8", 1);
  ::setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(SystemLocale(), "tr_TR.UTF-8");
  ::setenv("LC_ALL", "ru_RU", 1);
  EXPECT_EQ(SystemLocale(), "ru_RU");
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(SystemLocale(), "de_DE.UTF-8");
  ::unsetenv("LANG");
  EXPECT_EQ(SystemLocale(), "");
}

}  // namespace
}  // namespace hw::l10n
