#pragma once
// The languages the localization package knows, in its own numbering
// (the numbers the game's SupportedLanguages uses), with the ISO 639-1 code
// that names each column of the word table and matches system locales.
#include <optional>
#include <span>
#include <string_view>

namespace hw::l10n {

struct LanguageInfo {
  int number = 0;
  std::string_view name;     // "English"
  std::string_view isoCode;  // "en"
};

inline constexpr int kArabic = 1;
inline constexpr int kEnglish = 10;
inline constexpr int kGerman = 15;
inline constexpr int kPortuguese = 28;
inline constexpr int kRussian = 30;
inline constexpr int kSpanish = 34;
inline constexpr int kTurkish = 37;

std::span<const LanguageInfo> Languages();
const LanguageInfo* FindLanguage(int number);
const LanguageInfo* FindLanguageByIsoCode(std::string_view code);  // case-insensitive

// "tr_TR.UTF-8" -> Turkish, "pt_BR" -> Portuguese, "de" -> German; anything
// that is not one of the known languages ("fr_FR", "C", "POSIX", "") -> English.
int LanguageFromLocale(std::string_view locale);
// The first non-empty of LC_ALL, LC_MESSAGES, LANG (empty when none is set).
std::string SystemLocale();

}  // namespace hw::l10n
