#pragma once
// Runs a scene without a window: fixed frame time, scripted input, and a trace
// of JSON lines (see the README for the formats).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/options.h"

namespace hw::app {

// Returns the process exit code: 0 when the run completed, 1 when the scene or an
// input file could not be loaded.
int RunHeadless(const Options& options);
// The wall time of a headless run's frames after the first (the first frame
// starts the scene: its cost belongs to loading). Zero frames when the run had
// fewer than two frames or stopped before its last one.
struct FrameLoopTime {
  int frames = 0;
  double seconds = 0.0;
};

// The same, calling `afterFrame` with the frame number after each frame's work
// (tools that drive the game from outside), and timing the frame loop into
// `loopTime` when given (read from the steady clock after the first and the
// last frame only).
int RunHeadless(const Options& options, const std::function<void(int frame)>& afterFrame,
                FrameLoopTime* loopTime = nullptr);

// The value at "Object/Path/Component.field" now, or null when it does not resolve.
nlohmann::json ReadWatch(const std::string& path);

// JSON text with floats in their shortest form (0.1f prints as 0.1).
std::string DumpCompact(const nlohmann::json& j);
std::string DumpCompact(const nlohmann::ordered_json& j);

}  // namespace hw::app
