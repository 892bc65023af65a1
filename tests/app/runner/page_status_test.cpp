// The page's run facts: which phase a run is in, and that only changed values
// are written (an unchanged frame writes nothing).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/page_status.h"

namespace hw::app {
namespace {

TEST(PageStatus, PhaseFollowsTheCraftItsStartAndTheTimeScale) {
  struct Case {
    bool hasCraft, started;
    float timeScale;
    RunPhase want;
  } cases[] = {
      {false, false, 1.0f, RunPhase::None},    // the menu
      {false, true, 0.0f, RunPhase::None},     // no craft wins over stale facts
      {true, false, 0.0f, RunPhase::Waiting},  // the level stands still until the first touch
      {true, false, 1.0f, RunPhase::Waiting},
      {true, true, 1.0f, RunPhase::Flying},
      {true, true, 0.5f, RunPhase::Flying},    // slowed, not stopped
      {true, true, 0.0f, RunPhase::Held},      // the pause menu, a revival offer
  };
  for (const Case& c : cases)
    EXPECT_EQ(PhaseOf(c.hasCraft, c.started, c.timeScale), c.want) << c.hasCraft << c.started << c.timeScale;
  EXPECT_STREQ(RunPhaseName(RunPhase::None), "none");
  EXPECT_STREQ(RunPhaseName(RunPhase::Waiting), "waiting");
  EXPECT_STREQ(RunPhaseName(RunPhase::Flying), "flying");
  EXPECT_STREQ(RunPhaseName(RunPhase::Held), "held");
}

TEST(PageStatus, WritesEverythingOnceThenOnlyWhatChanged) {
  PageStatus status;
  std::vector<std::pair<std::string, std::string>> written;
  auto write = [&](const char* key, const std::string& value) { written.emplace_back(key, value); };
  using W = std::vector<std::pair<std::string, std::string>>;

  // The first update writes every key, even values equal to the defaults.
  status.Update({}, write);
  EXPECT_EQ(
      written,
      (W{{"scene", ""}, {"run", "none"}, {"score", "0"}, {"size", "0x0"}, {"touch", "0"}, {"insets", "0,0,0,0"}}));
  const DeviceReport phone{true, {0, 47, 0, 34.5f}};

  struct Step {
    PageFacts facts;
    W want;
  } steps[] = {
      {{"", RunPhase::None, 0, 0, 0}, {}},
      {{"MainMenu", RunPhase::None, 0, 1280, 720}, {{"scene", "MainMenu"}, {"size", "1280x720"}}},
      {{"MainMenu", RunPhase::None, 0, 1280, 720}, {}},
      {{"_Level_1-10", RunPhase::Waiting, 0, 1280, 720}, {{"scene", "_Level_1-10"}, {"run", "waiting"}}},
      {{"_Level_1-10", RunPhase::Flying, 0, 1280, 720}, {{"run", "flying"}}},
      {{"_Level_1-10", RunPhase::Flying, 1, 1280, 720}, {{"score", "1"}}},
      {{"_Level_1-10", RunPhase::Flying, 1, 1280, 720}, {}},
      {{"_Level_1-10", RunPhase::Flying, 1, 1280, 1000}, {{"size", "1280x1000"}}},  // one side is enough
      {{"_Level_1-10", RunPhase::Flying, 1, 720, 1000}, {{"size", "720x1000"}}},
      {{"_Level_1-10", RunPhase::Held, 3, 720, 1000}, {{"run", "held"}, {"score", "3"}}},
      {{"MainMenu", RunPhase::None, 0, 720, 1000}, {{"scene", "MainMenu"}, {"run", "none"}, {"score", "0"}}},
      {{"MainMenu", RunPhase::None, 0, 720, 1000, phone}, {{"touch", "1"}, {"insets", "0,47,0,34.5"}}},
      {{"MainMenu", RunPhase::None, 0, 720, 1000, phone}, {}},
      {{"MainMenu", RunPhase::None, 0, 720, 1000, {true, {}}}, {{"insets", "0,0,0,0"}}},  // turned back upright
  };
  for (const Step& s : steps) {
    written.clear();
    status.Update(s.facts, write);
    EXPECT_EQ(written, s.want) << s.facts.scene << ' ' << RunPhaseName(s.facts.phase) << ' ' << s.facts.score << ' '
                               << s.facts.screenWidth << 'x' << s.facts.screenHeight;
  }
}

TEST(PageStatus, KeepsItsOwnCopyOfTheSceneName) {
  // The name it compares against must outlive the caller's buffer.
  PageStatus status;
  int writes = 0;
  auto write = [&](const char*, const std::string&) { ++writes; };
  {
    std::string name = "Endless";
    status.Update({name}, write);
    name = "XXXXXXX";
  }
  writes = 0;
  std::string again = "Endless";
  status.Update({again}, write);
  EXPECT_EQ(writes, 0);
}

}  // namespace
}  // namespace hw::app
