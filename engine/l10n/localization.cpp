/*
 * Maps identifier numbers to words in the current language. Names registered through
 * SetIdentifierNames link the numbers to the rows of the word table, and Rebuild resolves every
 * identifier once into current_texts_, which Text(id) then reads by index. Whatever changes the
 * names, the table or the language must therefore call Rebuild, or Text(id) would go on giving the
 * old words. Names and table can be loaded in either order.
 */
#include "engine/l10n/localization.h"

#include "engine/core/log.h"
#include "engine/l10n/language_file.h"
#include "engine/l10n/language_info.h"

namespace hw::l10n {

Localization::Localization() : current_(kEnglish) {}

Localization& Localization::Global() {
  static Localization instance;
  return instance;
}

// An identifier's number is its position in names. If a name occurs twice, both numbers still
// resolve to its text, but IdentifierFromName returns the lower one.
void Localization::SetIdentifierNames(std::span<const std::string_view> names) {
  names_.assign(names.begin(), names.end());
  nameToId_.clear();
  for (size_t i = 0; i < names_.size(); ++i) {
    if (!nameToId_.emplace(names_[i], static_cast<int>(i)).second) {
      Log::Warning("[Localization] Identifier name \"" + names_[i] + "\" is given twice; the first number keeps it");
    }
  }
  Rebuild();
}

std::string_view Localization::IdentifierName(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= names_.size()) return {};
  return names_[static_cast<size_t>(id)];
}

int Localization::IdentifierFromName(std::string_view name) const {
  auto it = nameToId_.find(name);
  return it == nameToId_.end() ? -1 : it->second;
}

bool Localization::LoadTable(const std::filesystem::path& file) {
  std::string error;
  if (!table_.LoadFile(file, &error)) {
    Log::Error("[Localization] Word table refused: " + error);
    return false;
  }
  Rebuild();
  return true;
}

bool Localization::LoadTableText(std::string_view text, std::string_view sourceName) {
  std::string error;
  if (!table_.Parse(text, sourceName, &error)) {
    Log::Error("[Localization] Word table refused: " + error);
    return false;
  }
  Rebuild();
  return true;
}

// The temporary string lives until the inner call returns, so the view passed to it stays valid.
void Localization::RestoreLanguage() { RestoreLanguage(SystemLocale()); }

// A stored language wins over the locale. Nothing is written here, so a language guessed from the
// locale isn't saved as if the user had chosen it. When the language stays the same, listeners
// aren't called.
void Localization::RestoreLanguage(std::string_view locale) {
  std::optional<int> stored;
  if (!languageFile_.empty()) stored = ReadLanguageFile(languageFile_);
  const int language = stored ? *stored : LanguageFromLocale(locale);
  if (language == current_) return;
  current_ = language;
  Rebuild();
  LanguageChanged.Invoke();
}

std::string_view Localization::CurrentLanguageName() const {
  const LanguageInfo* l = FindLanguage(current_);
  return l ? l->name : std::string_view{};
}

bool Localization::SetCurrentLanguage(int language) {
  if (!FindLanguage(language)) {
    Log::Warning("[Localization] Unknown language number " + std::to_string(language) + "; keeping " +
                 std::string(CurrentLanguageName()));
    return false;
  }
  // Choosing the current language again succeeds without touching the file or calling listeners.
  if (language == current_) return true;
  current_ = language;
  // Texts are rebuilt before LanguageChanged fires, so listeners that call Text(id) already get
  // the new words. A failed file write doesn't undo the switch or change the result.
  Rebuild();
  if (!languageFile_.empty()) WriteLanguageFile(languageFile_, language);
  LanguageChanged.Invoke();
  return true;
}

// Falls back from the requested language to English and then to the identifier's own name, so a
// missing translation shows up as its name instead of blank. The result is empty only for an id
// out of range or an identifier with an empty name.
std::string_view Localization::Resolve(int id, int language) const {
  const std::string_view name = IdentifierName(id);
  if (name.empty()) return {};
  std::string_view text = table_.Text(name, language);
  if (text.empty() && language != kEnglish) text = table_.Text(name, kEnglish);
  return text.empty() ? name : text;
}

void Localization::Rebuild() {
  current_texts_.resize(names_.size());
  for (size_t i = 0; i < names_.size(); ++i) current_texts_[i] = Resolve(static_cast<int>(i), current_);
}

std::string_view Localization::Text(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= current_texts_.size()) return {};
  return current_texts_[static_cast<size_t>(id)];
}

// Looks the word up on each call, since current_texts_ holds only the current language.
std::string_view Localization::Text(int id, int language) const { return Resolve(id, language); }

// An unknown name becomes -1, which the range check in Text turns into an empty result.
std::string_view Localization::TextByName(std::string_view name) const { return Text(IdentifierFromName(name)); }

}  // namespace hw::l10n
