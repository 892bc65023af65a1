/*
 * Parses the tab-separated word table into rows of texts and looks them up by identifier name and
 * language number. LoadFile reads the bytes and Parse validates them, then reads the header and
 * the rows into local containers that replace the members once everything has passed. LanguageSlot
 * ties the two sides together: it turns a language number into the array index under which Parse
 * stores a text and Text finds it, whatever the column order in the file.
 */
#include "engine/l10n/word_table.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/l10n/language_info.h"

namespace hw::l10n {
namespace {

// Returns the byte offset of the first invalid UTF-8 sequence, or npos.
size_t FindInvalidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    // Plain char may be signed; the conversion keeps bytes from 0x80 up positive for the
    // comparison below.
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return i;
    }
    if (i + len > s.size()) return i;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return i;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
      // 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses code points written longer than needed, such as C0 AF for 0x2F, as well as UTF-16
    // surrogates and values past the Unicode range.
    const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += len;
  }
  return std::string_view::npos;
}

// Keeps empty fields, so "a\t\tb" gives three and a trailing tab gives an empty last one; Parse
// relies on this to count columns. The views point into the caller's text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      out.push_back(line.substr(start));
      return out;
    }
    out.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

bool Unescape(std::string_view in, std::string* out, std::string* problem) {
  out->clear();
  out->reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out->push_back(in[i]);
      continue;
    }
    if (i + 1 >= in.size()) {
      *problem = "ends with a lone backslash";
      return false;
    }
    // Stepping past the escaped character here stops it from being read again: two backslashes
    // followed by n give one backslash and the letter n, not a line break.
    const char e = in[++i];
    if (e == 'n') out->push_back('\n');
    else if (e == 't') out->push_back('\t');
    else if (e == '\\') out->push_back('\\');
    else {
      *problem = std::string("unknown escape \\") + e;
      return false;
    }
  }
  return true;
}

std::string Where(std::string_view source, size_t line) {
  return std::string(source) + ":" + std::to_string(line) + ": ";
}

}  // namespace

int LanguageSlot(int language) {
  auto langs = Languages();
  for (size_t i = 0; i < langs.size(); ++i) {
    if (langs[i].number == language) return static_cast<int>(i);
  }
  return -1;
}

bool WordTable::Parse(std::string_view text, std::string_view sourceName, std::string* error) {
  auto fail = [&](size_t line, const std::string& what) {
    if (error) *error = Where(sourceName, line) + what;
    return false;
  };
  // A byte order mark would otherwise become part of the first field, which would then differ from
  // "id". Byte offsets in errors count from after it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (size_t bad = FindInvalidUtf8(text); bad != std::string_view::npos) {
    size_t line = 1;
    for (size_t i = 0; i < bad; ++i) line += text[i] == '\n';
    return fail(line, "invalid UTF-8 at byte " + std::to_string(bad));
  }

  std::unordered_map<std::string, Row> rows;
  std::array<bool, kLanguageSlots> present = {};
  std::vector<int> columnSlot;  // slot of each column after "id"
  std::vector<std::string_view> columnName;
  bool haveHeader = false;
  size_t lineNo = 0;
  size_t pos = 0;
  std::string unescaped;
  // With <=, the empty piece after a final newline is visited too, and skipped as blank. The last
  // piece sets pos to size + 1, which ends the loop; an empty text makes one pass and then fails
  // for lack of a header.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    auto fields = SplitTabs(line);
    if (!haveHeader) {
      if (fields[0] != "id") return fail(lineNo, "the header must start with the column \"id\"");
      for (size_t f = 1; f < fields.size(); ++f) {
        const LanguageInfo* lang = FindLanguageByIsoCode(fields[f]);
        if (!lang) return fail(lineNo, "field " + std::to_string(f + 1) + ": unknown language code \"" + std::string(fields[f]) + "\"");
        const int slot = LanguageSlot(lang->number);
        if (present[static_cast<size_t>(slot)]) return fail(lineNo, "field " + std::to_string(f + 1) + ": language \"" + std::string(fields[f]) + "\" appears twice");
        present[static_cast<size_t>(slot)] = true;
        columnSlot.push_back(slot);
        columnName.push_back(fields[f]);
      }
      if (columnSlot.empty()) return fail(lineNo, "the header names no language");
      haveHeader = true;
      continue;
    }
    // Empty texts still need their tabs: under "id en tr" a row must have three fields, even if
    // the last is empty.
    if (fields.size() != columnSlot.size() + 1) {
      return fail(lineNo, "expected " + std::to_string(columnSlot.size() + 1) + " tab-separated fields, found " + std::to_string(fields.size()));
    }
    std::string name(fields[0]);
    if (name.empty()) return fail(lineNo, "field 1 (id) is empty");
    if (rows.count(name)) return fail(lineNo, "field 1 (id): \"" + name + "\" appears twice");
    Row row;
    for (size_t f = 1; f < fields.size(); ++f) {
      std::string problem;
      if (!Unescape(fields[f], &unescaped, &problem)) {
        return fail(lineNo, "field " + std::to_string(f + 1) + " (" + std::string(columnName[f - 1]) + "): " + problem);
      }
      // Goes by the header's order: under "id tr en", field 2 lands in the slot for tr. Slots
      // without a column stay empty.
      row[static_cast<size_t>(columnSlot[f - 1])] = unescaped;
    }
    rows.emplace(std::move(name), std::move(row));
  }
  if (!haveHeader) return fail(lineNo, "no header line (\"id\" followed by language codes)");
  // Replacing the rows destroys the old strings, so views returned earlier by Text must not be
  // used after a successful Parse.
  rows_ = std::move(rows);
  columns_ = present;
  return true;
}

bool WordTable::LoadFile(const std::filesystem::path& file, std::string* error) {
  const FileRead read = ReadWholeFile(file.string());
  if (!read) {
    // For these two states the message gets the path and a reason; for others read.error is passed
    // on unchanged.
    const bool unopened = read.status == ReadStatus::Missing || read.status == ReadStatus::Failed;
    if (error) *error = unopened ? file.string() + ": cannot open the word table (" + read.error + ")" : read.error;
    return false;
  }
  return Parse(read.bytes, file.string(), error);
}

// An unknown language, an unknown name and an empty field all give an empty view. A non-empty
// result points into the table and is not a copy.
std::string_view WordTable::Text(std::string_view name, int language) const {
  const int slot = LanguageSlot(language);
  if (slot < 0) return {};
  auto it = rows_.find(std::string(name));
  if (it == rows_.end()) return {};
  return it->second[static_cast<size_t>(slot)];
}

bool WordTable::HasColumn(int language) const {
  const int slot = LanguageSlot(language);
  // The sign test must come first, since -1 cast to size_t would index far outside the array.
  return slot >= 0 && columns_[static_cast<size_t>(slot)];
}

}  // namespace hw::l10n
