// leveltable [CONTENT_DIR] [--dt SECONDS] [--assist]: flies every level with the
// autopilot and prints length, rings, coins, obstacles and the share of rings it
// passed. --assist flies each level at 100 %, 70 % and 50 % game speed and in the
// toggle input mode instead, and prints what each run came to.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/paths.h"
#include "game/levels/fairness.h"
#include "tools/levelgen/level_trial.h"

namespace {

// One column per assist setting: "finished in 41 s, 98 % rings" (real seconds of
// flight) or how the run ended.
int AssistTable(float dt, const hw::levelgen::CourseFrame& frame) {
  using namespace hw;
  struct Column {
    const char* title;
    assist::Settings settings;
  };
  Column columns[4];
  columns[0].title = "100 %";
  columns[1].title = "70 %";
  columns[1].settings.gameSpeedPercent = 70;
  columns[2].title = "50 %";
  columns[2].settings.gameSpeedPercent = 50;
  columns[3].title = "toggle, 100 %";
  columns[3].settings.inputMode[0] = assist::InputMode::Toggle;
  std::printf("| Level |");
  for (const Column& c : columns) std::printf(" %s |", c.title);
  std::printf("\n|---|---|---|---|---|\n");
  int bad = 0;
  for (int i = 0; i < static_cast<int>(levelgen::LevelTable().size()); ++i) {
    std::string name = levelgen::TemplateName(i);
    std::printf("| %s |", name.c_str());
    for (const Column& c : columns) {
      levelgen::TrialResult r = levelgen::FlyLevel(name, levelgen::Pilot::Autopilot, dt, frame, c.settings);
      float pct = r.rings ? 100.0f * static_cast<float>(r.ringsPassed) / static_cast<float>(r.rings) : 0.0f;
      std::printf(" %s in %.0f s, %.0f %% rings |",
                  r.finished ? "finished"
                  : r.dead   ? "crashed"
                             : "timed out",
                  r.realSeconds, pct);
      std::fflush(stdout);
      if (!r.finished) ++bad;
    }
    std::printf("\n");
  }
  return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace hw;
  float dt = 0.1f;
  bool assistTable = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dt") == 0 && i + 1 < argc) dt = std::strtof(argv[++i], nullptr);
    else if (std::strcmp(argv[i], "--assist") == 0) assistTable = true;
    else Paths::SetContentDir(argv[i]);
  }
  levelgen::CourseFrame frame;
  if (assistTable) return AssistTable(dt, frame);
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
