#pragma once
// The command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/replay/replay_rules.h"

namespace hw::app {

struct Options {
  bool headless = false;
  std::string scene;          // empty: the first scene of the build list
  // A scene not in the build opens the first one instead, with a warning (the
  // browser page: anyone can type its address). Otherwise start-up fails.
  bool unknownSceneOpensFirst = false;
  int frames = -1;            // headless: frames to run (-1: until the end of the input file + 1 s, at least 60)
  double dt = 1.0 / 60.0;     // headless frame time
  bool timeFrames = false;    // headless: print the frame loop's wall time (see FrameLoopTime)
  std::string inputFile;
  std::string replayFile;  // --replay: play a recorded run (its scene, stored values and input)
  std::string recordFile;  // --record: write each run's recording here as well
  std::string traceFile;
  std::vector<std::string> watches;
  std::string prefsPath;      // empty: the user's data folder
  std::string contentDir;     // empty: the content folder the build knows
  std::string screenshot;     // write a PNG of the last frame and exit
  std::string net;            // "on" / "off"; empty: on in windowed play, off in headless and screenshot runs
  // One seed for every random source; unset: fixed in headless and screenshot
  // runs (their traces and pictures repeat), from the system in windowed play.
  std::optional<std::uint32_t> seed;
  bool help = false;
  bool autopilot = false;     // an autopilot flies the craft of every play scene
  bool dev = false;           // the developer actions (unlock all, coins, level jump, wipe) are reachable
  int width = 1280;           // window or off-screen picture size in screen coordinates
  int height = 720;
  // The advertisement package: "house", "none" or "scripted:PLAN"; empty: house in a
  // window, "scripted:ready,complete,show=0" headless and for screenshots.
  std::string ads;
  // --pref KEY=VALUE, checked against the key list and written before the first scene.
  struct Pref {
    std::string key;
    bool isInt = true;
    int intValue = 0;
    float floatValue = 0.0f;
    bool isString = false;  // a text key (a key name): stringValue, neither number
    std::string stringValue;
  };
  std::vector<Pref> prefs;

  // The package choice in force (the default filled in).
  std::string AdsChoice() const;
  // The default of runs nobody watches: ready, completes at once.
  static constexpr const char* kUnwatchedAds = replays::kUnwatchedAds;
};

// Parses argv; on a bad argument returns nullopt and fills error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace hw::app
