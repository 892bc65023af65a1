/*
 * Checks how a language choice spreads: from a code given to the settings or the button, or from
 * the package's language at start, to the package, the per-language flags, the fonts, the logo and
 * the icon. The package language and the chosen code are global, so the fixture resets both around
 * each test. Helpers build the settings and logo objects, and the tests step frames where the
 * components react in their updates. The chosen code is optional: unset means the package's
 * language is followed, while an empty string counts as a choice and is reported.
 */
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/l10n/localization.h"
#include "engine/ui/ui_image.h"
#include "game/core/supported_languages.h"
#include "game/core/word_ids.h"
#include "game/language/in_text_translation_example.h"
#include "game/language/language_settings.h"
#include "game/language/logo_switch_by_language.h"
#include "game/language/set_language.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

// The package language, the chosen code and the time scale outlive a test's world. They are reset
// before and after each test, because a leftover code would be applied again by the next test's
// settings and a leftover time scale of 0 would stop its game time.
class LanguageTest : public test::WorldTest {
 protected:
  LanguageTest() {
    l10n::Localization::Global().SetIdentifierNames(WordIDNames());
    SetPackage(SupportedLanguages::English);
    LanguageSettings::currentLanguage.reset();
    Time::setTimeScale(1.0f);
  }
  ~LanguageTest() override {
    LanguageSettings::currentLanguage.reset();
    Time::setTimeScale(1.0f);
    SetPackage(SupportedLanguages::English);
  }
  static void SetPackage(SupportedLanguages l) { l10n::Localization::Global().SetCurrentLanguage(static_cast<int>(l)); }
  static int Package() { return l10n::Localization::Global().CurrentLanguage(); }

  // The component is added while its object is inactive, so the label list is already filled when
  // activation starts the component. The label is kept in the fixture so that a test can destroy
  // it later.
  LanguageSettings* MakeSettings() {
    GameObject* g = Make("LanguageSettings");
    g->SetActive(false);
    auto* s = g->AddComponent<LanguageSettings>();
    label = Make("Label")->AddComponent<Text>();
    s->RichText_LanguageTexts = {label};
    g->SetActive(true);
    return s;
  }
  struct Logos {
    LogoSwitchByLanguage* sw = nullptr;
    GameObject *def = nullptr, *ru = nullptr, *en = nullptr, *tr = nullptr, *ar = nullptr;
  };
  // All five logos start hidden, so whatever Shown() finds later was turned on by the switch. The
  // fields are filled after the component is added to an active object, so this must be finished
  // before the next Step().
  Logos MakeLogos() {
    Logos l;
    l.def = Make("LogoDefault");
    l.ru = Make("LogoRu");
    l.en = Make("LogoEn");
    l.tr = Make("LogoTr");
    l.ar = Make("LogoAr");
    for (GameObject* g : {l.def, l.ru, l.en, l.tr, l.ar}) g->SetActive(false);
    l.sw = Make("Logos")->AddComponent<LogoSwitchByLanguage>();
    l.sw->allGameLogos = {l.def, l.ru, l.en, l.tr, l.ar};
    l.sw->defaultGameLogo = l.def;
    l.sw->Logo_Russian = l.ru;
    l.sw->Logo_English = l.en;
    l.sw->Logo_Turkish = l.tr;
    l.sw->Logo_Arabic = l.ar;
    return l;
  }
  // This order is what CodeCase::flagIndex counts in. It is not the order of the icon sprites:
  // Russian is 0 here but 2 among the sprites.
  static std::vector<bool> Flags(const LanguageSettings* s) {
    return {s->isCurrentLanguage_Russian, s->isCurrentLanguage_Turkish,  s->isCurrentLanguage_English,
            s->isCurrentLanguage_Arabic,  s->isCurrentLanguage_Spanish,  s->isCurrentLanguage_German,
            s->isCurrentLanguage_Portuguese};
  }
  // Comparing the result with a one-element list proves both that the right logo is shown and that
  // the other four are hidden.
  static std::vector<GameObject*> Shown(const Logos& l) {
    std::vector<GameObject*> out;
    for (GameObject* g : {l.def, l.ru, l.en, l.tr, l.ar})
      if (g->activeSelf()) out.push_back(g);
    return out;
  }

  Text* label = nullptr;
};

struct CodeCase {
  const char* code;
  int flagIndex;  // in Flags() order; -1: none
  int language;   // package language afterwards
};

class LanguageCodes : public LanguageTest, public ::testing::WithParamInterface<CodeCase> {};

// German (15) is set first so that an untouched package can be recognised: "tr" must move it to 37
// and raise flag 1, while "pt" must leave 15 with every flag down. "de" also ends at 15, and there
// flag 5 tells it from an unknown code.
TEST_P(LanguageCodes, ACodeSetsThePackageAndOnlyItsOwnFlag) {
  const CodeCase& c = GetParam();
  LanguageSettings* s = MakeSettings();
  GameObject* panel = Make("LanguagePanel");
  panel->SetActive(false);
  auto* button = panel->AddComponent<SetLanguage>();
  panel->SetActive(true);
  SetPackage(SupportedLanguages::German);
  button->SetLanguageButton(c.code);
  EXPECT_EQ(Package(), c.language);
  std::vector<bool> expected(7, false);
  if (c.flagIndex >= 0) expected[static_cast<size_t>(c.flagIndex)] = true;
  EXPECT_EQ(Flags(s), expected);
  ASSERT_TRUE(LanguageSettings::currentLanguage.has_value());
  EXPECT_EQ(*LanguageSettings::currentLanguage, c.code);  // kept even when unknown
}

// Codes match exactly: "EN" is not "en", and Portuguese is "por", not "pt". The empty code gets a
// name of its own because a parameterised test's name may not be empty.
INSTANTIATE_TEST_SUITE_P(
    Codes, LanguageCodes,
    ::testing::Values(CodeCase{"ru", 0, 30}, CodeCase{"tr", 1, 37}, CodeCase{"en", 2, 10}, CodeCase{"ar", 3, 1},
                      CodeCase{"es", 4, 34}, CodeCase{"de", 5, 15}, CodeCase{"por", 6, 28},
                      // Not in the table: only the flags are cleared.
                      CodeCase{"pt", -1, 15}, CodeCase{"EN", -1, 15}, CodeCase{"", -1, 15}),
    [](const auto& info) { return std::string(info.param.code).empty() ? std::string("empty") : std::string(info.param.code); });

// With the time scale at 0 no game time passes, so the re-apply has to run on unscaled time to
// undo the change within 0.4 s.
TEST_F(LanguageTest, TheChosenCodeIsReappliedWithinAPeriodEvenWhilePaused) {
  LanguageSettings* s = MakeSettings();
  s->SwitchGameLanguage(std::string("tr"));
  Time::setTimeScale(0.0f);
  SetPackage(SupportedLanguages::English);  // changed behind its back
  StepSeconds(0.4f, 0.05f);
  EXPECT_EQ(Package(), static_cast<int>(SupportedLanguages::Turkish));
  EXPECT_TRUE(s->isCurrentLanguage_Turkish);
}

TEST_F(LanguageTest, WithoutAButtonTheFlagsAndTheLogoFollowTheRestoredLanguage) {
  SetPackage(SupportedLanguages::Russian);
  LanguageSettings* s = MakeSettings();
  Logos l = MakeLogos();
  Step(2, 0.05f);  // the start check waits 0.05 s of game time
  EXPECT_TRUE(log.Contains("d\xC4\xB0LRussian"));
  EXPECT_TRUE(s->isCurrentLanguage_Russian);
  EXPECT_FALSE(s->usingDefaultFonts());  // Russian fonts at start
  EXPECT_EQ(Shown(l), std::vector<GameObject*>{l.ru});

  // The re-applies keep the restored language's flag (no code was chosen), so
  // the Russian logo stays.
  StepSeconds(0.4f, 0.05f);
  EXPECT_EQ(Flags(s), (std::vector<bool>{true, false, false, false, false, false, false}));
  EXPECT_EQ(Shown(l), std::vector<GameObject*>{l.ru});
  EXPECT_EQ(Package(), static_cast<int>(SupportedLanguages::Russian));
  EXPECT_FALSE(s->usingDefaultFonts());  // fonts stay
  // Following the package must not fill in a chosen code. It stays unset rather than becoming an
  // empty string, which is why no empty-code report is logged either.
  EXPECT_FALSE(LanguageSettings::currentLanguage.has_value());
  EXPECT_FALSE(log.ContainsSubstring("Current Language = Empty"));
}

// Only the logo reacts to a code chosen during play: the default fonts stay even for Russian,
// whereas starting in Russian swaps them.
TEST_F(LanguageTest, AButtonPressShowsItsLogoWithoutSwappingFonts) {
  LanguageSettings* s = MakeSettings();
  Logos l = MakeLogos();
  Step(2, 0.05f);
  EXPECT_TRUE(s->isCurrentLanguage_English);
  s->SwitchGameLanguage(std::string("ru"));
  Step();
  EXPECT_EQ(Shown(l), std::vector<GameObject*>{l.ru});
  EXPECT_TRUE(s->usingDefaultFonts());

  s->SwitchGameLanguage(std::string("por"));  // no logo of its own: English
  Step();
  EXPECT_EQ(Shown(l), std::vector<GameObject*>{l.en});

  // Only the Turkish field is cleared. The Turkish logo object is still in allGameLogos and has to
  // stay hidden.
  l.sw->Logo_Turkish = nullptr;  // missing: the default logo
  s->SwitchGameLanguage(std::string("tr"));
  Step();
  EXPECT_EQ(Shown(l), std::vector<GameObject*>{l.def});
}

TEST_F(LanguageTest, TheLogoSwitchComplainsWithoutSettings) {
  MakeLogos();
  Step();
  EXPECT_TRUE(log.Contains("No Instance Pellow"));
  EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
}

TEST_F(LanguageTest, AnEmptyCodeIsReportedEveryFrame) {
  LanguageSettings* s = MakeSettings();
  s->SwitchGameLanguage(std::string(""));
  // Cleared after the switch, so the three lines counted come from the three frames alone.
  log.Clear();
  Step(3);
  EXPECT_EQ(log.Count("Current Language = Empty "), 3);
}

// The second settings object takes over as soon as it is activated, but the first is checked only
// after a step, when its destruction has taken effect and the Ref reads as empty. The survivor
// sits in the persistent scene.
TEST_F(LanguageTest, TheNewestSettingsWinAndTheOldObjectGoes) {
  LanguageSettings* first = MakeSettings();
  Ref<GameObject> firstObject(first->gameObject());
  LanguageSettings* second = MakeSettings();
  EXPECT_EQ(LanguageSettings::Instance(), second);
  Step();
  EXPECT_FALSE(firstObject);
  EXPECT_EQ(second->gameObject()->scene(), world->PersistentScene());
}

// The step lets the destruction take effect before the fonts are swapped. The swap then removes
// the dead label and the null entry alike, leaving only the live one in the second list.
TEST_F(LanguageTest, FontSwapDropsDestroyedLabels) {
  LanguageSettings* s = MakeSettings();
  Text* other = Make("Other")->AddComponent<Text>();
  s->LegacyText_LanguageTexts = {other, nullptr};
  Destroy(label->gameObject());
  Step();
  s->SwitchFonts_To_Default(false);
  EXPECT_TRUE(s->RichText_LanguageTexts.empty());
  ASSERT_EQ(s->LegacyText_LanguageTexts.size(), 1u);
  EXPECT_FALSE(s->usingDefaultFonts());
  s->SwitchFonts_To_Default(true);
  EXPECT_TRUE(s->usingDefaultFonts());
}

TEST_F(LanguageTest, TheIconShowsTheFlagOfTheLanguageInForce) {
  // The sprites carry no texture, since the checks only compare which one the icon holds.
  SpriteRef sprites[6];
  for (auto& sp : sprites) sp = Sprite::FromTexture(nullptr);
  MakeSettings();
  GameObject* icons = Make("Icons");
  icons->SetActive(false);
  GameObject* panel = Make("LanguagePanel");
  panel->SetActive(false);
  auto* button = panel->AddComponent<SetLanguage>();
  auto* icon = Make("Icon")->AddComponent<UIImage>();
  button->LanguageIcon = icon;
  button->languageIcons = {icons};
  button->languageSprites.assign(std::begin(sprites), std::end(sprites));
  // Set before the panel is activated, because activation alone must pick the icon, with no button
  // pressed.
  SetPackage(SupportedLanguages::Portuguese);
  panel->SetActive(true);
  EXPECT_TRUE(icons->activeSelf());
  EXPECT_EQ(icon->sprite, sprites[0]);  // six pictures: Portuguese has none of its own
  EXPECT_EQ(SetLanguage::Instance(), button);
  SpriteRef portugal = Sprite::FromTexture(nullptr);
  button->languageSprites.push_back(portugal);
  button->SetLanguageButton("por");
  EXPECT_EQ(icon->sprite, portugal);  // with a seventh picture it shows that
  button->languageSprites.pop_back();

  // English comes last so that the icon holds sprite 0 when the list is cut to two. "ru" then asks
  // for index 2, finds nothing there and must leave sprite 0 in place.
  const std::pair<const char*, int> cases[] = {{"tr", 1}, {"ru", 2}, {"ar", 3}, {"es", 4}, {"de", 5}, {"en", 0}};
  for (auto [code, index] : cases) {
    button->SetLanguageButton(code);
    EXPECT_EQ(icon->sprite, sprites[index]) << code;
  }
  button->languageSprites.resize(2);
  button->SetLanguageButton("ru");  // index 2 is past the sprites: unchanged
  EXPECT_EQ(icon->sprite, sprites[0]);

  // The opposite of the language settings, where the newest instance takes over.
  GameObject* panel2 = Make("Panel2");
  panel2->AddComponent<SetLanguage>();
  EXPECT_EQ(SetLanguage::Instance(), button);  // the first one stays registered
}

TEST_F(LanguageTest, TheSampleLabelShowsTheTestWord) {
  auto* text = Make("Sample")->AddComponent<Text>();
  GameObject* g = Make("Example");
  g->SetActive(false);
  auto* ex = g->AddComponent<inTextTranslationExample>();
  ex->text = text;
  g->SetActive(true);
  Step();
  EXPECT_EQ(text->text, std::string(l10n::Localization::Global().Text(static_cast<int>(WordIDs::Test_ID))));
  // Without this check, the comparison above would also pass if the word had no text at all.
  EXPECT_FALSE(text->text.empty());
}

}  // namespace
}  // namespace hw
