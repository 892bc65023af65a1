#pragma once
// What every run does first and last, windowed or headless: content folder,
// preference store, type registration, the first scene.
#include <functional>

#include "app/options.h"

namespace hw::app {

class Startup {
 public:
  // False when the first scene cannot be loaded (the reason is logged).
  bool Begin(const Options& options);
  // Exit code.
  int End();
  // Called after each finished sync of the preference store (set before Begin).
  void SetAfterStoreSync(std::function<void()> fn) { afterStoreSync_ = std::move(fn); }

 private:
  void StartAudio(const Options& options);
  void StartNet(const Options& options);
  static void AddAutopilots();
  void StartAds(const Options& options);
  void WritePrefs(const Options& options);

  Options options_;
  std::function<void()> afterStoreSync_;
  int audioHook_ = -1;
  int exitCode_ = 0;
  bool sceneHooked_ = false;
};

}  // namespace hw::app
