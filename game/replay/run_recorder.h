#pragma once
// Records every run of a play scene (the level scene, two-player, endless) and
// keeps it: in the replays folder (see replay_rules.h) and, when asked, in one
// more file (--record).
//
// Lifetime rules:
// - One recorder per process, installed by the start-up (Install) and removed
//   before the world goes (Uninstall, which ends and keeps the run in progress).
// - A run begins when a play scene is about to be built (the clock and random
//   streams are taken there, with the stored values the run will read) and ends
//   when that scene is unloaded or the recorder is removed.
// - It holds the crafts by handle; a craft destroyed mid-run just stops adding
//   poses.
// - While a replay is being watched nothing is recorded (Pause), and the run
//   in progress waits: the watch ends where the run stood, and it goes on.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

#include "engine/replay/recording.h"
#include "game/replay/replay_rules.h"

namespace hw {
class GameManager;
class PlayerController;
}  // namespace hw

namespace hw::replays {

struct RecorderSettings {
  std::string folder;      // the replays folder; empty: runs are not kept there
  std::string recordPath;  // --record: every run's recording is written here too (the last one stays)
  std::string ads;         // the advertisement package the runs are made with
  int screenWidth = 0, screenHeight = 0;
};

class RunRecorder {
 public:
  static void Install(const RecorderSettings& settings);
  static void Uninstall();
  static RunRecorder* Get();
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // While set nothing is recorded and the run in progress is neither ended nor
  // replaced by scene loads (a replay of it is watched); when cleared, the run
  // goes on recording, its crafts found again in the scene then loaded.
  void Pause(bool paused);
  bool Recording() const { return recorder_.Recording(); }
  // The run in progress (tests).
  const replay::Replay& Current() const { return recorder_.replay(); }

 private:
  explicit RunRecorder(const RecorderSettings& settings);
  void OnBuilding(const std::string& scene);
  void OnUnloaded(const std::string& scene);
  void OnFixedStep();
  void AddGhost(const std::string& scene);
  void Finish();
  void Keep(replay::Replay& r);

  RecorderSettings settings_;
  replay::Recorder recorder_;
  int fixedHook_ = -1;
  bool paused_ = false;
  RunResult result_;
  bool crafted_ = false;
  std::vector<Ref<PlayerController>> crafts_;
  Ref<GameManager> gameManager_;
  float startX_ = 0.0f;
  bool hasStartX_ = false;
};

// Keeps a finished run in the replays folder: as the newest of the last runs
// (the oldest beyond ten go) and as its level's or endless's best when it beats it.
void KeepInFolder(const std::string& folder, const replay::Replay& r);
// The best run kept for this scene (and level, in the level scene); false when none can be read.
bool LoadBest(const std::string& folder, std::string_view scene, int levelIndex, replay::Replay& out);
// The replays folder beside a preference store's file.
std::string FolderBeside(const std::string& prefsPath);

// The stored values a run of the game reads at its start, as they stand now.
std::vector<replay::StoredValue> SnapshotStore();
// Puts them into the current store (a fresh in-memory one for a replay).
void RestoreStore(const std::vector<replay::StoredValue>& values);

}  // namespace hw::replays
