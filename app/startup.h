#pragma once
// What every run does first and last, windowed or headless: content folder,
// preference store, type registration, the first scene.
#include <functional>

#include "app/options.h"
#include "engine/replay/recording.h"

namespace hw::app {

class Startup {
 public:
  // False when the first scene cannot be loaded (the reason is logged).
  bool Begin(const Options& options);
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

  Options options_;
  std::function<void()> afterStoreSync_;
  int audioHook_ = -1;
  int exitCode_ = 0;
  bool sceneHooked_ = false;
  const replay::Replay* replay_ = nullptr;
  replay::Playback playback_;
  bool replayHooked_ = false;
};

}  // namespace hw::app
