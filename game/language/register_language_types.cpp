/*
 * Makes the language components known to the registry, so that their fields and operations can be
 * reached by name. One call registers the settings, the flag pictures, the language button panel,
 * the logo switch and the text example. The strings are the names the registry holds, so renaming
 * a C++ member leaves them as they are, while editing a string changes the registered name.
 */
#include "game/language/register_language_types.h"

#include "engine/scene/registry.h"
#include "game/language/in_text_translation_example.h"
#include "game/language/language_flags.h"
#include "game/language/language_settings.h"
#include "game/language/logo_switch_by_language.h"
#include "game/language/set_language.h"

namespace hw {

void RegisterLanguageTypes() {
  // The flag lasts for the whole process and is set before the work starts, so a second call
  // returns at once and registers nothing twice.
  static bool done = false;
  if (done) return;
  done = true;
  using LS = LanguageSettings;
  // SwitchGameLanguage has two overloads, and its bare address would not tell Op which to take.
  // The typed pointer selects the one with a plain string.
  void (LS::*switchByCode)(const std::string&) = &LS::SwitchGameLanguage;
  Registry::Register<LS>("LanguageSettings")
      .Field("isCurrentLanguage_Russian", &LS::isCurrentLanguage_Russian)
      .Field("isCurrentLanguage_Turkish", &LS::isCurrentLanguage_Turkish)
      .Field("isCurrentLanguage_English", &LS::isCurrentLanguage_English)
      .Field("isCurrentLanguage_Arabic", &LS::isCurrentLanguage_Arabic)
      .Field("isCurrentLanguage_Spanish", &LS::isCurrentLanguage_Spanish)
      .Field("isCurrentLanguage_German", &LS::isCurrentLanguage_German)
      .Field("isCurrentLanguage_Portuguese", &LS::isCurrentLanguage_Portuguese)
      .Field("timerLanguageCheck", &LS::timerLanguageCheck)
      .Field("timerLanguageCheckDefValue", &LS::timerLanguageCheckDefValue)
      .Field("RichText_LanguageTexts", &LS::RichText_LanguageTexts)
      .Field("LegacyText_LanguageTexts", &LS::LegacyText_LanguageTexts)
      .Op("SwitchGameLanguage", switchByCode)
      .Op("SwitchFonts_To_Default", &LS::SwitchFonts_To_Default);

  RegisterLanguageFlags();
  Registry::Register<SetLanguage>("SetLanguage")
      .Field("languageIcons", &SetLanguage::languageIcons)
      .Field("LanguageIcon", &SetLanguage::LanguageIcon)
      .Field("languageSprites", &SetLanguage::languageSprites)
      .Op("SetLanguageButton", &SetLanguage::SetLanguageButton)
      .Op("UpdateIcon", &SetLanguage::UpdateIcon);

  using LG = LogoSwitchByLanguage;
  Registry::Register<LG>("LogoSwitchByLanguage")
      .Field("allGameLogos", &LG::allGameLogos)
      .Field("defaultGameLogo", &LG::defaultGameLogo)
      .Field("Logo_Russian", &LG::Logo_Russian)
      .Field("Logo_English", &LG::Logo_English)
      .Field("Logo_Turkish", &LG::Logo_Turkish)
      .Field("Logo_Arabic", &LG::Logo_Arabic);

  Registry::Register<inTextTranslationExample>("inTextTranslationExample")
      .Field("text", &inTextTranslationExample::text);
}

}  // namespace hw
