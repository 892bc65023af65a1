#pragma once
// The seven languages the game is shown in. The values are the localization
// package's language numbers; the codes are what the language buttons pass.
#include <optional>
#include <span>
#include <string_view>

namespace hw {

enum class SupportedLanguages : int {
  Arabic = 1,
  English = 10,
  German = 15,
  Portuguese = 28,
  Russian = 30,
  Spanish = 34,
  Turkish = 37,
};

// In ascending value order.
std::span<const SupportedLanguages> AllSupportedLanguages();

// "Arabic", "English", ...; empty for a value that is not one of the seven.
std::string_view SupportedLanguageName(SupportedLanguages language);
// "ar", "en", "de", "por", "ru", "es", "tr" (Portuguese has three letters).
std::string_view SupportedLanguageCode(SupportedLanguages language);

// Exact, case-sensitive matches; "pt" is not a code here.
std::optional<SupportedLanguages> SupportedLanguageFromCode(std::string_view code);
std::optional<SupportedLanguages> SupportedLanguageFromName(std::string_view name);
// A package language number that is one of the seven.
std::optional<SupportedLanguages> SupportedLanguageFromValue(int value);

}  // namespace hw
