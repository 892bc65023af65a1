/*
 * Polls the LanguageSettings flags every frame and switches logo objects to match. The first flag
 * set wins, in the order of the tests; with none of the four set, the English logo is used.
 */
#include "game/language/logo_switch_by_language.h"

#include "engine/core/log.h"
#include "game/language/language_settings.h"

namespace hw {

void LogoSwitchByLanguage::HideAll() {
  for (auto& logo : allGameLogos)
    if (GameObject* g = logo.Get()) g->SetActive(false);
}

void LogoSwitchByLanguage::ShowOnly(GameObject* logo) {
  // Hiding comes first because the chosen logo may itself be in allGameLogos.
  HideAll();
  if (logo) logo->SetActive(true);
}

void LogoSwitchByLanguage::ShowLanguageLogo(GameObject* logo) {
  if (!logo) {
    // If the default is missing too, every listed logo ends up hidden.
    ShowOnly(defaultGameLogo.Get());
    return;
  }
  // A logo already active is left alone, which avoids toggling objects every frame.
  if (!logo->activeSelf()) ShowOnly(logo);
}

void LogoSwitchByLanguage::LateUpdate() {
  LanguageSettings* settings = LanguageSettings::Instance();
  if (!settings) {
    Log::Error("No Instance Pellow");
    return;
  }
  if (settings->isCurrentLanguage_English) {
    ShowLanguageLogo(Logo_English.Get());
  } else if (settings->isCurrentLanguage_Russian) {
    ShowLanguageLogo(Logo_Russian.Get());
  } else if (settings->isCurrentLanguage_Turkish) {
    ShowLanguageLogo(Logo_Turkish.Get());
  } else if (settings->isCurrentLanguage_Arabic) {
    ShowLanguageLogo(Logo_Arabic.Get());
  } else if (GameObject* english = Logo_English.Get(); english && !english->activeSelf()) {
    ShowOnly(english);
  }
}

}  // namespace hw
