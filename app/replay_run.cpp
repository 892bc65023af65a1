/*
 * Decides whether a recorded run can be played and, if so, makes the options match it. The checks
 * go from reading the file to its simulation version, scene and frames, and the options are
 * changed only after all have passed, so a refusal leaves them as they were.
 */
#include "app/replay_run.h"

#include <cstdio>

#include "engine/scene/scene_manager.h"
#include "game/replay/replay_rules.h"

namespace hw::app {

bool PrepareReplay(Options& o, replay::Replay& r) {
  std::string error;
  if (!replay::ReadFile(o.replayFile, r, error)) {
    std::fprintf(stderr, "hoopwing: the replay cannot be played: %s\n", error.c_str());
    return false;
  }
  if (r.simulationVersion != replays::kSimulationVersion) {
    std::fprintf(stderr,
                 "hoopwing: %s was recorded by another version of the game (simulation %u, this one plays %u): "
                 "it would not play out the same, so it is not played\n",
                 o.replayFile.c_str(), static_cast<unsigned>(r.simulationVersion),
                 static_cast<unsigned>(replays::kSimulationVersion));
    return false;
  }
  if (SceneManager::BuildIndexOf(r.scene) < 0) {
    std::fprintf(stderr, "hoopwing: %s is a run of \"%s\", a scene this game does not have\n", o.replayFile.c_str(),
                 r.scene.c_str());
    return false;
  }
  if (r.frameTimes.empty()) {
    std::fprintf(stderr, "hoopwing: %s holds no frames\n", o.replayFile.c_str());
    return false;
  }
  o.scene = r.scene;
  // The headless loop indexes frameTimes by frame number, so the count must equal its size.
  o.frames = static_cast<int>(r.frameTimes.size());
  // A smaller recorded size is ignored and the options keep theirs; 64 is also the minimum of
  // --size.
  if (r.screenWidth >= 64 && r.screenHeight >= 64) {
    o.width = r.screenWidth;
    o.height = r.screenHeight;
  }
  // The package the run was made with; a card a player watched completes at once here.
  o.ads = replays::ReplayAdsChoice(r);
  return true;
}

}  // namespace hw::app
