#pragma once
// What every run does first and last, windowed or headless: content folder,
// preference store, type registration, the first scene.
#include <functional>

#include "app/options.h"
#include "engine/replay/recording.h"

namespace hw::app {

class Startup {
 public:
  // False when the run cannot start: the first scene cannot be loaded, or a
  // path given on the command line is refused (the reason is logged).
  bool Begin(const Options& options);
  // The exit code after Begin failed: 2 when the command line named a file the
  // game will not take (a --prefs path that is not a preference store, a file
  // over the size cap), 1 otherwise.
  int FailureCode() const;
  // Exit code.
  int End();
  // Called after each finished sync of the preference store (set before Begin).
  void SetAfterStoreSync(std::function<void()> fn) { afterStoreSync_ = std::move(fn); }
  // --replay: the run to play (set before Begin; it must outlive the start-up). The
  // store is an in-memory one holding the values the run started with, and the run's
  // input is fed from its first frame; nothing is recorded.
  void SetReplay(const replay::Replay* r) { replay_ = r; }
  const replay::Replay* Replaying() const { return replay_; }

 private:
  void StartAudio(const Options& options);
  void StartNet(const Options& options);
  static void AddAutopilots();
  void StartAds(const Options& options);
  void WritePrefs(const Options& options);
  void StartReplays(const Options& options, const std::string& prefsPath);
  void StopReplays();

  Options options_;
  std::function<void()> afterStoreSync_;
  int audioHook_ = -1;
  int exitCode_ = 0;
  bool refusedPath_ = false;
  bool sceneHooked_ = false;
  const replay::Replay* replay_ = nullptr;
  replay::Playback playback_;
  bool replayHooked_ = false;
};

}  // namespace hw::app
