/*
 * Answers the language lookups from one constant table of value, name and code. Lookups by
 * language go through Find, those by text or number scan the table themselves; a miss gives an
 * empty view or nullopt, not a default language. The list of all languages is a second array, so a
 * new language has to be added to both.
 */
#include "game/core/supported_languages.h"

#include <array>

namespace hw {
namespace {

struct Entry {
  SupportedLanguages language;
  std::string_view name;
  std::string_view code;
};

constexpr std::array<Entry, 7> kEntries = {{
    {SupportedLanguages::Arabic, "Arabic", "ar"},
    {SupportedLanguages::English, "English", "en"},
    {SupportedLanguages::German, "German", "de"},
    {SupportedLanguages::Portuguese, "Portuguese", "por"},
    {SupportedLanguages::Russian, "Russian", "ru"},
    {SupportedLanguages::Spanish, "Spanish", "es"},
    {SupportedLanguages::Turkish, "Turkish", "tr"},
}};

// Kept in the order of kEntries, which is also the ascending order the header promises.
constexpr std::array<SupportedLanguages, 7> kAll = {
    SupportedLanguages::Arabic,  SupportedLanguages::English, SupportedLanguages::German,
    SupportedLanguages::Portuguese, SupportedLanguages::Russian, SupportedLanguages::Spanish,
    SupportedLanguages::Turkish,
};

// Null for a value outside the table, which a cast from int can produce; callers must test for it.
const Entry* Find(SupportedLanguages language) {
  for (const Entry& e : kEntries) {
    if (e.language == language) return &e;
  }
  return nullptr;
}

}  // namespace

std::span<const SupportedLanguages> AllSupportedLanguages() { return kAll; }

std::string_view SupportedLanguageName(SupportedLanguages language) {
  const Entry* e = Find(language);
  return e ? e->name : std::string_view{};
}

std::string_view SupportedLanguageCode(SupportedLanguages language) {
  const Entry* e = Find(language);
  return e ? e->code : std::string_view{};
}

std::optional<SupportedLanguages> SupportedLanguageFromCode(std::string_view code) {
  for (const Entry& e : kEntries) {
    if (e.code == code) return e.language;
  }
  return std::nullopt;
}

std::optional<SupportedLanguages> SupportedLanguageFromName(std::string_view name) {
  for (const Entry& e : kEntries) {
    if (e.name == name) return e.language;
  }
  return std::nullopt;
}

// Compared row by row and not simply cast, because the values have gaps: 10 gives English, 11
// gives nothing.
std::optional<SupportedLanguages> SupportedLanguageFromValue(int value) {
  for (const Entry& e : kEntries) {
    if (static_cast<int>(e.language) == value) return e.language;
  }
  return std::nullopt;
}

}  // namespace hw
