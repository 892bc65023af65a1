/*
 * Keeps the chosen language on disk as a short ISO code and finds the folder for the user's data.
 * Reading trims the content and maps the code to a language number; writing maps the number back
 * to its code and replaces the file through a temporary one. Problems are logged here, so callers
 * just see nullopt or false.
 */
#include "engine/l10n/language_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/l10n/language_info.h"

namespace hw::l10n {
namespace {

std::string Trim(std::string s) {
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  // Without this return, substr would get npos as its start and throw on blank input.
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // write may take just part of the data, so the loop resumes at done. EINTR means a signal came
    // before anything was written, and the call is repeated.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::filesystem::path DefaultUserDataDir() {
  // A variable that is set but empty counts as unset, here and in the next two steps.
  if (const char* d = std::getenv("HOOPWING_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "hoopwing";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local" / "share" / "hoopwing";
  return ".";
}

std::optional<int> ReadLanguageFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  ReadOptions small;
  small.cap = 64;
  const FileRead read = ReadWholeFile(file.string(), small);
  if (read.status == ReadStatus::TooLarge) {
    Log::Warning("[Localization] Ignoring the language file " + file.string() + ": not a language code");
    return std::nullopt;
  }
  if (!read) {
    Log::Warning("[Localization] Cannot read the language file " + file.string() + "; using the default language");
    return std::nullopt;
  }
  std::string content = read.bytes;
  if (content.size() > 64) {
    Log::Warning("[Localization] Ignoring the language file " + file.string() + ": not a language code");
    return std::nullopt;
  }
  // Removes the newline that WriteLanguageFile adds, and blanks left by hand editing: "tr\n"
  // becomes "tr".
  content = Trim(content);
  if (const LanguageInfo* lang = FindLanguageByIsoCode(content)) return lang->number;
  Log::Warning("[Localization] Ignoring the language file " + file.string() + ": unknown language \"" + content + "\"");
  return std::nullopt;
}

bool WriteLanguageFile(const std::filesystem::path& file, int language) {
  const LanguageInfo* lang = FindLanguage(language);
  if (!lang) {
    Log::Error("[Localization] Not writing unknown language " + std::to_string(language));
    return false;
  }
  std::error_code ec;
  // A bare file name has no folder to create; ec then stays clear and the check below passes.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    Log::Error("[Localization] Cannot create " + file.parent_path().string() + ": " + ec.message());
    return false;
  }
  // The suffix goes on the full path, so both files share a folder and hence a file system, which
  // rename needs. O_TRUNC lets a leftover temporary file be reused.
  const std::filesystem::path tmp = file.string() + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("[Localization] Cannot write " + tmp.string() + ": " + std::strerror(errno));
    return false;
  }
  const std::string data = std::string(lang->isoCode) + "\n";
  // The flush must precede the rename, or a crash could leave the new name on a file whose data
  // never reached the disk. errno is saved next because close may overwrite it.
  const bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  if (!ok) {
    Log::Error("[Localization] Cannot write " + tmp.string() + ": " + std::strerror(saved));
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    Log::Error("[Localization] Cannot replace " + file.string() + ": " + ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace hw::l10n
