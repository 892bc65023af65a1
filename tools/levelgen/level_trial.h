#pragma once
// Flies one level template headless in a world of its own: the craft as the
// level scene has it, the level, and one of three pilots. Used by the fairness
// tests and by the table tool.
#include <string>

#include "game/core/assist_settings.h"
#include "game/levels/level_layout.h"
#include "tools/levelgen/level_generator.h"

namespace hw::levelgen {

enum class Pilot {
  Autopilot,      // the autopilot component, the first press included
  HoldFromStart,  // Space pressed at the first frame and never let go
  TapOnce,        // one tap to start, nothing after
  HoldOnce,       // one hold (TrialOptions), nothing else: a first flight
};

// The one hold of Pilot::HoldOnce, in seconds of flight: from 0 the press that starts
// the craft is held on; from later a tap starts it and the hold comes then.
struct HoldWindow {
  float from = 0, to = 0;
};

struct TrialResult {
  bool finished = false;
  bool dead = false;
  float progress = 0;      // 0 at the start, 1 at the finish line
  int rings = 0;           // ring volumes in the level
  int ringsPassed = 0;     // different ring volumes the craft entered
  int ringOuts = 0;        // edge volumes touched
  int presses = 0;         // frames player 1's climb key went down in flight
  int heldFrames = 0;      // frames it was held in flight
  int coins = 0, obstacles = 0;
  float flownSeconds = 0;  // game time from the start of the flight
  float realSeconds = 0;   // real (unscaled) time from the start of the flight
  levels::LevelLayout layout;  // as surveyed from the built level
};

// templateName: "Level07". frameSeconds: the frame time (fixed steps stay 0.02 s).
// assistSettings: in force during the flight (the game speed as the world-time
// factor, the input mode the craft and the autopilot read); the defaults after it.
TrialResult FlyLevel(const std::string& templateName, Pilot pilot, float frameSeconds, const CourseFrame& frame = {},
                     const assist::Settings& assistSettings = {}, HoldWindow hold = {});

}  // namespace hw::levelgen
