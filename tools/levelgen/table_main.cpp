// leveltable [CONTENT_DIR] [--dt SECONDS]: flies every level with the autopilot
// and prints length, rings, coins, obstacles and the share of rings it passed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/paths.h"
#include "game/levels/fairness.h"
#include "tools/levelgen/level_trial.h"

int main(int argc, char** argv) {
  using namespace hw;
  float dt = 0.1f;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dt") == 0 && i + 1 < argc) dt = std::strtof(argv[++i], nullptr);
    else Paths::SetContentDir(argv[i]);
  }
  levelgen::CourseFrame frame;
  levels::FairnessRules rules;
  rules.tuning.moveSpeed = frame.moveSpeed;
  std::printf("| Level | Length (s) | Rings | Coins | Obstacles | Autopilot rings | Rim touches | Result |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  int bad = 0;
  for (int i = 0; i < static_cast<int>(levelgen::LevelTable().size()); ++i) {
    std::string name = levelgen::TemplateName(i);
    levelgen::TrialResult r = levelgen::FlyLevel(name, levelgen::Pilot::Autopilot, dt, frame);
    float pct = r.rings ? 100.0f * static_cast<float>(r.ringsPassed) / static_cast<float>(r.rings) : 0.0f;
    // The floor and the ceiling are not counted as obstacles.
    std::printf("| %s | %.1f | %d | %d | %d | %.1f %% | %d | %s |\n", name.c_str(), levels::LengthSeconds(r.layout, rules),
                r.rings, r.coins, r.obstacles - 2, pct, r.ringOuts,
                r.finished ? "finished" : r.dead ? "crashed" : "timed out");
    if (!r.finished || pct < 90.0f) ++bad;
  }
  return bad ? 1 : 0;
}
