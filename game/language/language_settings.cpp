/*
 * Keeps the game in the language chosen by code: it maps the code to a supported language, sets
 * that on the localization package and raises the matching flag. Awake takes the single instance
 * slot and starts a routine that raises a first flag from the package's language name. After that,
 * LateUpdate counts a timer down and, each time it has run out, calls SwitchGameLanguage again
 * with currentLanguage. The flags belong to the instance, while the code is static and outlives
 * it.
 */
#include "game/language/language_settings.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/l10n/localization.h"
#include "game/core/single_instance.h"

namespace hw {

LanguageSettings* LanguageSettings::Instance() { return SingleInstance<LanguageSettings>::Get(); }

void LanguageSettings::Awake() {
  if (LanguageSettings* old = SingleInstance<LanguageSettings>::Replace(this)) Destroy(old->gameObject());
  DontDestroyOnLoad(gameObject());
  // The starting timer value becomes the interval: a timerLanguageCheck of 0.5 at this point gives
  // a re-apply about every 0.5 s, whatever timerLanguageCheckDefValue held before.
  timerLanguageCheckDefValue = timerLanguageCheck;
  StartRoutine(CheckCurrentLanguage());
}

void LanguageSettings::OnDestroy() { SingleInstance<LanguageSettings>::Release(this); }

void LanguageSettings::ClearFlags() {
  isCurrentLanguage_Russian = isCurrentLanguage_Turkish = isCurrentLanguage_English = isCurrentLanguage_Arabic =
      isCurrentLanguage_Spanish = isCurrentLanguage_German = isCurrentLanguage_Portuguese = false;
}

bool& LanguageSettings::FlagOf(SupportedLanguages language) {
  switch (language) {
    case SupportedLanguages::Russian: return isCurrentLanguage_Russian;
    case SupportedLanguages::Turkish: return isCurrentLanguage_Turkish;
    case SupportedLanguages::Arabic: return isCurrentLanguage_Arabic;
    case SupportedLanguages::Spanish: return isCurrentLanguage_Spanish;
    case SupportedLanguages::German: return isCurrentLanguage_German;
    case SupportedLanguages::Portuguese: return isCurrentLanguage_Portuguese;
    case SupportedLanguages::English: break;
  }
  return isCurrentLanguage_English;
}

Routine LanguageSettings::CheckCurrentLanguage() {
  co_await WaitForSeconds(0.05);
  ClearFlags();
  const std::string name(l10n::Localization::Global().CurrentLanguageName());
  Log::Info("d\xC4\xB0L" + name);
  const auto language = SupportedLanguageFromName(name);
  if (language == SupportedLanguages::Russian) {
    isCurrentLanguage_Russian = true;
    SwitchFonts_To_Default(false);
  } else if (language) {
    FlagOf(*language) = true;  // English and every other name fall to the English flag
  } else {
    isCurrentLanguage_English = true;
  }
}

void LanguageSettings::LateUpdate() {
  if (currentLanguage && currentLanguage->empty()) Log::Info("Current Language = Empty " + *currentLanguage);
  // The frame that takes the timer to zero or below still returns; the re-apply comes in the next
  // one. From 0.3 with frames of 0.2 s the timer goes to 0.1, then -0.1, and the third frame does
  // the work.
  if (timerLanguageCheck > 0.0f) {
    timerLanguageCheck -= Time::unscaledDeltaTime();
    return;
  }
  if (currentLanguage) {
    if (auto language = SupportedLanguageFromCode(*currentLanguage))
      l10n::Localization::Global().SetCurrentLanguage(static_cast<int>(*language));
  }
  timerLanguageCheck = timerLanguageCheckDefValue;
  SwitchGameLanguage(currentLanguage);
}

void LanguageSettings::SwitchGameLanguage(const std::string& languageToSwitch) {
  // The explicit optional picks the other overload; passing the string as it is would call this
  // same method without end.
  SwitchGameLanguage(std::optional<std::string>(languageToSwitch));
}

void LanguageSettings::SwitchGameLanguage(const std::optional<std::string>& languageToSwitch) {
  ClearFlags();
  if (languageToSwitch) {
    // A code with no supported language leaves the package as it is and the flags cleared, but is
    // still stored below and tried again at each re-apply.
    if (auto language = SupportedLanguageFromCode(*languageToSwitch)) {
      // The enum's number goes to the package as its language number, so the two orders have to
      // agree.
      l10n::Localization::Global().SetCurrentLanguage(static_cast<int>(*language));
      if (LanguageSettings* live = Instance()) live->FlagOf(*language) = true;
    }
  } else if (LanguageSettings* live = Instance()) {
    // No code chosen in this run (the language came back from the last one): the
    // flags follow the package's language, so the logo keeps showing it.
    auto language = SupportedLanguageFromName(l10n::Localization::Global().CurrentLanguageName());
    live->FlagOf(language ? *language : SupportedLanguages::English) = true;
  }
  // Copy first: the argument may be currentLanguage itself.
  std::optional<std::string> code = languageToSwitch;
  currentLanguage = std::move(code);
}

void LanguageSettings::SwitchFonts_To_Default(bool toDefault) {
  auto prune = [](std::vector<Ref<Text>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Text>& t) { return !t; }), list.end());
  };
  prune(RichText_LanguageTexts);
  prune(LegacyText_LanguageTexts);
  usingDefaultFonts_ = toDefault;
}

}  // namespace hw
