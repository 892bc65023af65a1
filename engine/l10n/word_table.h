#pragma once
// The word table: the text of every word identifier in every language, read
// from a UTF-8 tab-separated file a person can edit:
//
//   # comment
//   id        en      tr      de ...
//   PLAY      PLAY    OYNA    SPIELEN ...
//
// The first non-comment line names the columns: "id", then ISO language codes
// in any order. Each row has exactly one field per column. In a text, "\n" is a
// line break, "\t" a tab and "\\" a backslash. An empty field means "no text"
// (the reader falls back to another language).
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hw::l10n {

class WordTable {
 public:
  static constexpr size_t kLanguageSlots = 7;  // one per entry of Languages()

  // Parses the whole text; on any error the table is left as it was and the
  // message names the source, the line and the field.
  bool Parse(std::string_view text, std::string_view sourceName, std::string* error);
  bool LoadFile(const std::filesystem::path& file, std::string* error);

  // Empty when the identifier or its text in that language is absent.
  std::string_view Text(std::string_view name, int language) const;
  bool Has(std::string_view name) const { return rows_.count(std::string(name)) != 0; }
  size_t Size() const { return rows_.size(); }
  bool HasColumn(int language) const;

 private:
  using Row = std::array<std::string, kLanguageSlots>;
  std::unordered_map<std::string, Row> rows_;
  std::array<bool, kLanguageSlots> columns_ = {};
};

// Index of a language number in Languages(), or -1.
int LanguageSlot(int language);

}  // namespace hw::l10n
