#pragma once
// Set-up for benchmarks that load the game's own scenes: the content folders the
// build knows, the game's types and the build list; no saved progress (an
// in-memory store) and only warnings on stderr.
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/register_types.h"

namespace hw::bench {

inline void UseGameContent() {
  Log::SetStderrLevel(LogLevel::Warning);
  Prefs::Use(nullptr);
  Paths::SetContentDir(HW_BENCH_CONTENT_DIR);
  Paths::SetGeneratedContentDir(HW_BENCH_GENERATED_CONTENT_DIR);
  RegisterAllTypes();
  SceneManager::LoadBuildList();
}

}  // namespace hw::bench
