/*
 * Holds the fixed table of known languages and looks entries up by number, ISO code or system
 * locale. SystemLocale supplies the text that LanguageFromLocale cuts down to a bare language code
 * and matches against the table.
 */
#include "engine/l10n/language_info.h"

#include <array>
#include <cstdlib>
#include <string>

namespace hw::l10n {
namespace {

constexpr std::array<LanguageInfo, 7> kLanguages = {{
    {kArabic, "Arabic", "ar"},
    {kEnglish, "English", "en"},
    {kGerman, "German", "de"},
    {kPortuguese, "Portuguese", "pt"},
    {kRussian, "Russian", "ru"},
    {kSpanish, "Spanish", "es"},
    {kTurkish, "Turkish", "tr"},
}};

// Handles ASCII letters only, so matching doesn't depend on the process's C locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// The table is static, so the span and the pointers returned by the lookups below stay valid for
// the whole run.
std::span<const LanguageInfo> Languages() { return kLanguages; }

const LanguageInfo* FindLanguage(int number) {
  for (const LanguageInfo& l : kLanguages) {
    if (l.number == number) return &l;
  }
  return nullptr;
}

const LanguageInfo* FindLanguageByIsoCode(std::string_view code) {
  for (const LanguageInfo& l : kLanguages) {
    if (EqualsIgnoreCase(l.isoCode, code)) return &l;
  }
  return nullptr;
}

int LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; BCP 47 style "pt-BR" too.
  size_t end = locale.find_first_of("_.@-");
  // "pt-BR" has its first separator at 2 and leaves "pt"; "de" has none, so end is npos and the
  // whole text is kept.
  std::string_view lang = locale.substr(0, end);
  if (const LanguageInfo* l = FindLanguageByIsoCode(lang)) return l->number;
  return kEnglish;
}

std::string SystemLocale() {
  // The order follows POSIX precedence, where LC_ALL overrides the others.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return {};
}

}  // namespace hw::l10n
