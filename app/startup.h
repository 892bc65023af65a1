#pragma once
// What every run does first and last, windowed or headless: content folder,
// preference store, type registration, the first scene.
#include "app/options.h"

namespace hw::app {

class Startup {
 public:
  // False when the first scene cannot be loaded (the reason is logged).
  bool Begin(const Options& options);
  // Exit code.
  int End();

 private:
  void StartAudio(const Options& options);
  void StartNet(const Options& options);

  Options options_;
  int audioHook_ = -1;
  int exitCode_ = 0;
};

}  // namespace hw::app
