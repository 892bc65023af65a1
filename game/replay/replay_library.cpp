// The replays folder: keeping finished runs and finding the best ones.
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "game/core/scene_names.h"
#include "game/replay/run_recorder.h"

namespace hw::replays {
namespace fs = std::filesystem;
namespace {

// The best file of a run's scene, or empty when that scene keeps none.
std::string BestName(std::string_view scene, int levelIndex) {
  if (scene == scenes::kLevels) return LevelBestName(levelIndex);
  if (scenes::IsEndless(scene)) return kEndlessBestName;
  return {};
}

// A missing, non-numeric or out-of-range level reads as 0, which is also what a run with level 0
// gives. std::stoi stops at the first character that is no digit, so "12x" gives 12.
int LevelOf(const replay::Replay& r) {
  auto v = r.Meta("level");
  if (!v) return 0;
  try {
    return std::stoi(std::string(*v));
  } catch (...) {
    return 0;
  }
}

}  // namespace

std::string FolderBeside(const std::string& prefsPath) {
  if (prefsPath.empty()) return {};
  return (fs::path(prefsPath).parent_path() / "replays").string();
}

void KeepInFolder(const std::string& folder, const replay::Replay& r) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    Log::Warning("Replays cannot be kept: " + folder + " is not a folder");
    return;
  }
  std::vector<std::uint64_t> numbers;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (auto n = LastRunNumber(entry.path().filename().string()); n && entry.is_regular_file(ec)) numbers.push_back(*n);
  // One past the highest number present, so gaps are not filled and a higher number means a later
  // run: files 7 and 12 give 13, an empty folder gives 1.
  std::uint64_t next = 1;
  for (std::uint64_t n : numbers) next = std::max(next, n + 1);
  std::string error;
  if (replay::WriteFile((fs::path(folder) / LastRunName(next)).string(), r, error)) {
    numbers.push_back(next);
    // The new number is already in the list, so with ten older runs the lowest of the eleven goes.
    // Deleting only after a successful write keeps the older runs when the new one fails.
    for (std::uint64_t old : LastRunsToDelete(numbers)) fs::remove(fs::path(folder) / LastRunName(old), ec);
  } else {
    Log::Warning("The run could not be kept: " + error);
  }
  const std::string bestName = BestName(r.scene, LevelOf(r));
  if (bestName.empty()) return;
  const std::string bestPath = (fs::path(folder) / bestName).string();
  replay::Replay best;
  std::string why;
  // A best file that exists but cannot be read counts as none, so this run takes its place.
  const bool haveBest = fs::exists(bestPath, ec) && replay::ReadFile(bestPath, best, why);
  const RunResult run = ResultOf(r);
  const bool better = !haveBest || (scenes::IsEndless(r.scene) ? BetterEndlessRun(run, ResultOf(best))
                                                               : BetterLevelRun(run, ResultOf(best)));
  if (better && !replay::WriteFile(bestPath, r, error)) Log::Warning("The best run could not be kept: " + error);
}

bool LoadBest(const std::string& folder, std::string_view scene, int levelIndex, replay::Replay& out) {
  const std::string name = BestName(scene, levelIndex);
  if (folder.empty() || name.empty()) return false;
  std::error_code ec;
  const fs::path path = fs::path(folder) / name;
  if (!fs::exists(path, ec)) return false;
  std::string error;
  if (!replay::ReadFile(path.string(), out, error)) {
    Log::Warning("The best run is skipped: " + error);
    return false;
  }
  // The replay's own scene and level must match what was asked for, not just the file's name.
  // `out` is already filled here, so its contents count only when the result is true.
  if (out.scene != scene || (scene == scenes::kLevels && LevelOf(out) != levelIndex)) return false;
  return true;
}

}  // namespace hw::replays
