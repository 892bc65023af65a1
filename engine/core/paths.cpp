/*
 * Keeps the two content folder paths and turns relative names into file paths beneath them. Each
 * folder is a function-local static that takes its first value from the environment or a built-in
 * default, and the setters overwrite that same string. A lookup checks the name as text first,
 * then resolves links on disk and compares the result with the resolved folder.
 */
#include "engine/core/paths.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

namespace hw {
namespace {

#ifndef HW_DEFAULT_CONTENT_DIR
#define HW_DEFAULT_CONTENT_DIR "content"
#endif
#ifndef HW_DEFAULT_GENERATED_CONTENT_DIR
#define HW_DEFAULT_GENERATED_CONTENT_DIR "build/content"
#endif

// The variable is read once, on the first call, so changing it later has no effect; an empty value
// counts as unset.
std::string& Content() {
  static std::string s = [] {
    if (const char* e = std::getenv("HOOPWING_CONTENT_DIR"); e && *e) return std::string(e);
    return std::string(HW_DEFAULT_CONTENT_DIR);
  }();
  return s;
}

std::string& Generated() {
  static std::string s = [] {
    if (const char* e = std::getenv("HOOPWING_GENERATED_CONTENT_DIR"); e && *e) return std::string(e);
    return std::string(HW_DEFAULT_GENERATED_CONTENT_DIR);
  }();
  return s;
}

}  // namespace

const std::string& Paths::ContentDir() { return Content(); }
const std::string& Paths::GeneratedContentDir() { return Generated(); }
void Paths::SetContentDir(std::string dir) { Content() = std::move(dir); }
void Paths::SetGeneratedContentDir(std::string dir) { Generated() = std::move(dir); }

bool Paths::IsSafeRelative(std::string_view relative) {
  namespace fs = std::filesystem;
  // A view can hold a zero byte, where system calls would end the name, so the path opened would
  // differ from the one checked.
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return false;
  const fs::path p{std::string(relative)};
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Whole parts are compared: "a..b/c" passes, while "a/../b" is refused even though it would stay
  // inside.
  for (const fs::path& part : p)
    if (part == "..") return false;
  return true;
}

namespace {

// True when `inner` (canonical) is `outer` (canonical) or below it.
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  // Goes part by part because a plain text prefix would accept /data/content2 as lying under
  // /data/content.
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

}  // namespace

std::string Paths::FindContent(std::string_view relative) {
  namespace fs = std::filesystem;
  if (!IsSafeRelative(relative)) return {};
  std::error_code ec;
  for (const std::string* base : {&Content(), &Generated()}) {
    fs::path p = fs::path(*base) / fs::path(relative);
    if (!fs::exists(p, ec)) continue;
    // Links inside a content folder may point anywhere inside it, never out of it.
    const fs::path real = fs::canonical(p, ec);
    if (ec) continue;
    const fs::path root = fs::canonical(*base, ec);
    if (ec || !IsWithin(real, root)) {
      Log::Warning("Content file \"" + p.string() + "\" leads outside its content folder; not used");
      continue;
    }
    // The caller gets the joined path with its links unresolved; the canonical form serves only
    // the check.
    return p.string();
  }
  return {};
}

std::string Paths::UserDataDir() {
  namespace fs = std::filesystem;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "hoopwing").string();
  if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local" / "share" / "hoopwing").string();
  // With neither variable set, the folder is relative to the working directory.
  return "hoopwing-data";
}

}  // namespace hw
