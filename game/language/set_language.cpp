/*
 * Passes a pressed button's code on to LanguageSettings and shows the picture of the resulting
 * language. The picture follows the localization package's language name, not the code, so a code
 * that changes nothing there keeps the same picture. Awake also draws it once at the start.
 */
#include "game/language/set_language.h"

#include "engine/l10n/localization.h"
#include "game/core/single_instance.h"
#include "game/language/language_settings.h"

namespace hw {

SetLanguage* SetLanguage::Instance() { return SingleInstance<SetLanguage>::Get(); }

void SetLanguage::Awake() {
  SingleInstance<SetLanguage>::Claim(this);  // an existing one keeps the slot
  for (auto& icon : languageIcons)
    if (GameObject* g = icon.Get()) g->SetActive(true);
  UpdateIcon();
}

void SetLanguage::OnDestroy() { SingleInstance<SetLanguage>::Release(this); }

int SetLanguage::IconIndexOf(std::string_view name) {
  if (name == "English") return 0;
  if (name == "Turkish") return 1;
  if (name == "Russian") return 2;
  if (name == "Arabic") return 3;
  if (name == "Spanish") return 4;
  if (name == "German") return 5;
  if (name == "Portuguese") return kPortugueseIcon;
  return 0;
}

void SetLanguage::UpdateIcon() {
  int index = IconIndexOf(l10n::Localization::Global().CurrentLanguageName());
  // Portuguese has the seventh picture when one is given, else the first.
  if (index == kPortugueseIcon && index >= static_cast<int>(languageSprites.size())) index = 0;
  UIImage* icon = LanguageIcon.Get();
  // With fewer pictures than the index needs, the icon keeps the sprite it has.
  if (icon && index < static_cast<int>(languageSprites.size())) icon->sprite = languageSprites[static_cast<size_t>(index)];
}

void SetLanguage::SetLanguageButton(const std::string& languageString) {
  // The switch comes first because UpdateIcon reads the language it sets; in the other order the
  // icon would show the previous one.
  if (LanguageSettings* settings = LanguageSettings::Instance()) settings->SwitchGameLanguage(languageString);
  UpdateIcon();
}

}  // namespace hw
