/*
 * Points the process-wide content paths at a fresh folder while an object lives and puts the old
 * paths back when it ends, so objects that overlap must end in reverse order.
 */
#pragma once
// A throw-away content folder for tests that load scenes and templates.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/paths.h"

namespace hw::test {

class TempContent {
 public:
  TempContent() {
    namespace fs = std::filesystem;
    static int n = 0;
    // The process id keeps test programs running side by side apart, the counter several objects
    // in one process.
    root_ = fs::temp_directory_path() / ("hoopwing-content-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    fs::create_directories(root_ / "templates");
    oldContent_ = Paths::ContentDir();
    oldGenerated_ = Paths::GeneratedContentDir();
    Paths::SetContentDir(root_.string());
    Paths::SetGeneratedContentDir((root_ / "generated").string());
  }
  ~TempContent() {
    Paths::SetContentDir(oldContent_);
    Paths::SetGeneratedContentDir(oldGenerated_);
    std::filesystem::remove_all(root_);
  }
  // The target folder must exist: only scenes and templates are made here.
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream(root_ / relative) << text;
  }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

 private:
  std::filesystem::path root_;
  std::string oldContent_, oldGenerated_;
};

}  // namespace hw::test
