// levelgen OUT_DIR [--no-coins]: writes the twenty level templates Level01.json ..
// Level20.json into OUT_DIR and refuses (exit 1, nothing written for that level)
// when a generated level fails a fairness check.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/levels/fairness.h"
#include "tools/levelgen/level_generator.h"

// Exit code 2 means wrong usage, 1 at least one level refused or not written, 0 all written.
int main(int argc, char** argv) {
  using namespace hw;
  if (argc < 2) {
    std::fprintf(stderr, "usage: levelgen OUT_DIR [--no-coins]\n");
    return 2;
  }
  levelgen::CourseFrame frame;
  // Options start after OUT_DIR; unknown ones are ignored.
  for (int i = 2; i < argc; ++i)
    if (std::strcmp(argv[i], "--no-coins") == 0) frame.withCoins = false;
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  levels::FairnessRules rules;
  // The checks must assume the same cruise speed the levels were generated with.
  rules.tuning.moveSpeed = frame.moveSpeed;
  int failures = 0;
  const auto& table = levelgen::LevelTable();
  for (size_t i = 0; i < table.size(); ++i) {
    levelgen::GeneratedLevel level = levelgen::Generate(static_cast<int>(i), table[i], frame);
    auto faults = levels::CheckAll(level.layout, rules);
    if (!faults.empty()) {
      for (auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
      // A refused level is counted and skipped, so the remaining ones are still generated and one
      // run reports every fault.
      ++failures;
      continue;
    }
    // Binary mode keeps line ends the same on every platform.
    std::ofstream out(dir / levelgen::TemplateFileName(static_cast<int>(i)), std::ios::binary | std::ios::trunc);
    out << levelgen::TemplateJson(level, frame);
    // This also catches a failed open, since writing to an unopened stream fails.
    if (!out) {
      std::fprintf(stderr, "levelgen: cannot write %s\n", levelgen::TemplateFileName(static_cast<int>(i)).c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
