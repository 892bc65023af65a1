#pragma once
// The localization package: the text of a word identifier in the current
// language, the current language (in the package's language numbering, see
// language_info.h), and its persistence in a small file of its own.
//
// The engine knows identifiers only by number and by the names that key the
// word table; the game registers its names (index = identifier number) once.
// A missing text falls back to English, then to the identifier's name.
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/l10n/word_table.h"

namespace hw::l10n {

class Localization {
 public:
  Localization();
  // Texts are views into the owned table, so copies are not allowed; moves keep them valid.
  Localization(const Localization&) = delete;
  Localization& operator=(const Localization&) = delete;
  Localization(Localization&&) = default;
  Localization& operator=(Localization&&) = default;

  // The process-wide package the game talks to.
  static Localization& Global();

  void SetIdentifierNames(std::span<const std::string_view> names);
  size_t IdentifierCount() const { return names_.size(); }
  std::string_view IdentifierName(int id) const;
  int IdentifierFromName(std::string_view name) const;  // -1 when unknown

  // A table that does not parse is refused as a whole with an error line that
  // names the file, line and field; the previous table (or none) stays.
  bool LoadTable(const std::filesystem::path& file);
  bool LoadTableText(std::string_view text, std::string_view sourceName);
  const WordTable& Table() const { return table_; }

  // Where the chosen language is kept (empty: not kept).
  void SetLanguageFile(std::filesystem::path file) { languageFile_ = std::move(file); }
  const std::filesystem::path& LanguageFile() const { return languageFile_; }
  // Takes the language from the language file, else from the system locale
  // (English when that is none of ours). Raises LanguageChanged on a change.
  void RestoreLanguage();
  void RestoreLanguage(std::string_view locale);  // locale given, for tests

  int CurrentLanguage() const { return current_; }
  std::string_view CurrentLanguageName() const;  // "English"
  // A number that is not one of our languages is refused with a warning.
  // Setting the language in force again does nothing (no event, no write).
  bool SetCurrentLanguage(int language);

  // Text in the current language; never allocates. Empty only for an
  // identifier number that was never registered.
  std::string_view Text(int id) const;
  std::string_view Text(int id, int language) const;
  std::string_view TextByName(std::string_view name) const;

  // Raised after the current language changed, so labels bound to
  // identifiers can refresh.
  Event<> LanguageChanged;

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::string_view Resolve(int id, int language) const;
  void Rebuild();

  std::vector<std::string> names_;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> nameToId_;
  WordTable table_;
  std::vector<std::string_view> current_texts_;
  int current_ = 0;
  std::filesystem::path languageFile_;
};

}  // namespace hw::l10n
