#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/l10n/language_file.h"
#include "engine/l10n/language_info.h"
#include "engine/l10n/localization.h"

namespace hw::l10n {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> kNames = {"PLAY", "SHOP", "ONLYNAME", "Madeby"};
constexpr const char* kTable =
    "id\ten\ttr\tar\n"
    "PLAY\tPLAY\tOYNA\tالعب\n"
    "SHOP\tSHOP\t\t\n"
    "Madeby\t\tYapımcı\t\n"
    "EXTRA\textra\textra\textra\n";

Localization Make() {
  Localization loc;
  loc.SetIdentifierNames(kNames);
  EXPECT_TRUE(loc.LoadTableText(kTable, "mem"));
  return loc;
}

TEST(Localization, TextPerLanguageWithFallbacks) {
  Localization loc = Make();
  EXPECT_EQ(loc.CurrentLanguage(), kEnglish);
  struct Case {
    int language;
    int id;
    const char* text;
  } cases[] = {
      {kEnglish, 0, "PLAY"},    {kTurkish, 0, "OYNA"}, {kArabic, 0, "العب"},
      {kTurkish, 1, "SHOP"},    // missing Turkish -> English
      {kGerman, 0, "PLAY"},     // no German column -> English
      {kEnglish, 2, "ONLYNAME"},  // not in the table -> its name
      {kTurkish, 3, "Yapımcı"}, {kEnglish, 3, "Madeby"},  // no English -> name
      {kArabic, 3, "Madeby"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(loc.Text(c.id, c.language), c.text) << c.language << "/" << c.id;
    ASSERT_TRUE(loc.SetCurrentLanguage(c.language));
    EXPECT_EQ(loc.Text(c.id), c.text) << c.language << "/" << c.id;
  }
  EXPECT_EQ(loc.Text(4), "");
  EXPECT_EQ(loc.Text(-1), "");
  ASSERT_TRUE(loc.SetCurrentLanguage(kTurkish));
  EXPECT_EQ(loc.TextByName("PLAY"), "OYNA");
  EXPECT_EQ(loc.IdentifierFromName("Madeby"), 3);
  EXPECT_EQ(loc.IdentifierFromName("MADEBY"), -1);
}

TEST(Localization, ChangeEventOnlyOnARealChange) {
  Localization loc = Make();
  int raised = 0;
  std::string seen;
  loc.LanguageChanged.Add(&raised, [&] {
    ++raised;
    seen = std::string(loc.Text(0));
  });
  EXPECT_TRUE(loc.SetCurrentLanguage(kTurkish));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(seen, "OYNA");  // texts are already switched when handlers run
  EXPECT_TRUE(loc.SetCurrentLanguage(kTurkish));
  EXPECT_EQ(raised, 1);
  LogCapture log;
  EXPECT_FALSE(loc.SetCurrentLanguage(12345));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(loc.CurrentLanguage(), kTurkish);
  EXPECT_TRUE(log.ContainsSubstring("Unknown language number 12345"));
  EXPECT_EQ(loc.CurrentLanguageName(), "Turkish");
}

TEST(Localization, BrokenTableKeepsThePackageWorking) {
  {
    Localization loc;
    loc.SetIdentifierNames(kNames);
    LogCapture log;
    EXPECT_FALSE(loc.LoadTableText("id\ten\nPLAY\tPLAY\nSHOP\n", "content/text/words.tsv"));
    EXPECT_TRUE(log.ContainsSubstring("content/text/words.tsv:3: expected 2 tab-separated fields"));
    EXPECT_EQ(loc.Text(0), "PLAY");  // the identifier's name
    EXPECT_EQ(loc.Text(1), "SHOP");
  }
  {
    Localization loc = Make();
    ASSERT_TRUE(loc.SetCurrentLanguage(kTurkish));
    LogCapture log;
    EXPECT_FALSE(loc.LoadTable(HW_TEST_BINARY_DIR "/missing_words.tsv"));
    EXPECT_TRUE(log.ContainsSubstring("missing_words.tsv: cannot open"));
    EXPECT_EQ(loc.Text(0), "OYNA");  // the earlier table stays
  }
}

TEST(Localization, NamesRegisteredAfterTheTable) {
  Localization loc;
  ASSERT_TRUE(loc.LoadTableText(kTable, "mem"));
  EXPECT_EQ(loc.Text(0), "");
  loc.SetIdentifierNames(kNames);
  EXPECT_EQ(loc.Text(0), "PLAY");
}

class LocalizationPersistence : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(HW_TEST_BINARY_DIR) / "l10n_test" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    file_ = dir_ / "language";
  }
  fs::path dir_, file_;
};

TEST_F(LocalizationPersistence, ChosenLanguageSurvivesARestart) {
  {
    Localization loc = Make();
    loc.SetLanguageFile(file_);
    loc.RestoreLanguage("de_DE.UTF-8");
    EXPECT_EQ(loc.CurrentLanguage(), kGerman);
    EXPECT_FALSE(fs::exists(file_));  // the default is not written
    ASSERT_TRUE(loc.SetCurrentLanguage(kArabic));
  }
  Localization again = Make();
  again.SetLanguageFile(file_);
  int raised = 0;
  again.LanguageChanged.Add(&raised, [&] { ++raised; });
  again.RestoreLanguage("tr_TR.UTF-8");
  EXPECT_EQ(again.CurrentLanguage(), kArabic);
  EXPECT_EQ(again.Text(0), "العب");
  EXPECT_EQ(raised, 1);
}

TEST_F(LocalizationPersistence, CorruptFileFallsBackToTheLocale) {
  fs::create_directories(dir_);
  std::ofstream(file_) << "klingon\n";
  Localization loc = Make();
  loc.SetLanguageFile(file_);
  LogCapture log;
  loc.RestoreLanguage("tr_TR.UTF-8");
  EXPECT_EQ(loc.CurrentLanguage(), kTurkish);
  EXPECT_TRUE(log.ContainsSubstring("Ignoring the language file"));
  // Choosing a language again repairs the file.
  ASSERT_TRUE(loc.SetCurrentLanguage(kRussian));
  EXPECT_EQ(ReadLanguageFile(file_), kRussian);
}

TEST_F(LocalizationPersistence, LocaleDefaultsWithoutAFile) {
  struct Case {
    const char* locale;
    int language;
  } cases[] = {{"pt_BR.UTF-8", kPortuguese}, {"fr_FR", kEnglish}, {"C", kEnglish}, {"ru_RU", kRussian}};
  for (const Case& c : cases) {
    Localization loc = Make();
    loc.SetLanguageFile(file_);
    loc.RestoreLanguage(c.locale);
    EXPECT_EQ(loc.CurrentLanguage(), c.language) << c.locale;
  }
}

}  // namespace
}  // namespace hw::l10n
