#pragma once
// What every run does first and last, windowed or headless: content folder,
// preference store, type registration, the first scene.
#include "app/options.h"

namespace hw::app {

class Startup {
 public:
  // False when the first scene cannot be loaded (the reason is logged).
  bool Begin(const Options& options);
  // Called after each frame (the last one too).
  void AfterFrame(int frame, bool last);
  // Exit code.
  int End();

 private:
  void StartAudio(const Options& options);
  static void AddAutopilots();
  void StartAds(const Options& options);
  void WritePrefs(const Options& options);

  Options options_;
  int audioHook_ = -1;
  int exitCode_ = 0;
  bool autopilotHooked_ = false;
};

}  // namespace hw::app
