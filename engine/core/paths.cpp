#include "engine/core/paths.h"

#include <cstdlib>
#include <filesystem>

namespace hw {
namespace {

#ifndef HW_DEFAULT_CONTENT_DIR
#define HW_DEFAULT_CONTENT_DIR "content"
#endif
#ifndef HW_DEFAULT_GENERATED_CONTENT_DIR
#define HW_DEFAULT_GENERATED_CONTENT_DIR "build/content"
#endif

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

std::string Paths::FindContent(std::string_view relative) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const std::string* base : {&Content(), &Generated()}) {
    fs::path p = fs::path(*base) / fs::path(relative);
    if (fs::exists(p, ec)) return p.string();
  }
  return {};
}

std::string Paths::UserDataDir() {
  namespace fs = std::filesystem;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "hoopwing").string();
  if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local" / "share" / "hoopwing").string();
  return "hoopwing-data";
}

}  // namespace hw
