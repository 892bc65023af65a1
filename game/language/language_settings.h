#pragma once
// The language chosen by code ("en", "tr", "por", ...): kept for the whole
// process, re-applied to the localization package every 0.3 s of real time
// (also while the game is paused), with one flag per language for components
// that branch on it. The newest instance wins. Until a code is chosen in this
// run, each re-apply sets the flag of the language the package restored (from
// the last run), so the logo follows the language in force from the start.
//
// Labels have no per-label font in this engine (Noto Sans covers Latin and
// Cyrillic alike), so the font swap keeps the label lists tidy and records
// which font set is in force for whoever draws them.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_text.h"
#include "game/core/supported_languages.h"

namespace hw {

class LanguageSettings : public Component {
 public:
  static LanguageSettings* Instance();
  // The code last passed to SwitchGameLanguage; none until a language button is pressed.
  static inline std::optional<std::string> currentLanguage;

  bool isCurrentLanguage_Russian = false;
  bool isCurrentLanguage_Turkish = false;
  bool isCurrentLanguage_English = false;
  bool isCurrentLanguage_Arabic = false;
  bool isCurrentLanguage_Spanish = false;
  bool isCurrentLanguage_German = false;
  bool isCurrentLanguage_Portuguese = false;

  float timerLanguageCheck = 0.3f;
  float timerLanguageCheckDefValue = 0.3f;

  std::vector<Ref<Text>> RichText_LanguageTexts;
  std::vector<Ref<Text>> LegacyText_LanguageTexts;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void SwitchGameLanguage(const std::string& languageToSwitch);
  // None clears every flag and leaves currentLanguage none.
  void SwitchGameLanguage(const std::optional<std::string>& languageToSwitch);
  void SwitchFonts_To_Default(bool toDefault);
  Routine CheckCurrentLanguage();

  // True while the default (not the Russian) font set is in force.
  bool usingDefaultFonts() const { return usingDefaultFonts_; }
  void ClearFlags();
  // The flag of a language, for tests and components that branch on it.
  bool& FlagOf(SupportedLanguages language);

 private:
  bool usingDefaultFonts_ = true;
};

}  // namespace hw
