// The two-player and endless scenes flown headless with scripted input. Each test
// copies the content into a folder of its own and swaps in small fixture levels
// or track pieces that make the case at hand: tall shared ring gates, a wall in one
// craft's lane (the craft fly side by side at z -0.45 and +0.45), a finish line,
// a wall across the endless track. The engine keeps templates by name for the
// life of the process, so tests that swap in different pieces under one name rely
// on CTest running every test in a process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/core/paths.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/endless/endless_level_generator.h"
#include "game/player/player_controller.h"

#include "tests/support/headless_game.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json Volume(const std::string& name, const char* tag, float x, float z, float depth, bool trigger,
            const char* layer = nullptr) {
  json o = {{"name", name}, {"position", {x, 0, z}},
            {"components", json::array({{{"type", "BoxCollider"},
                                         {"fields", {{"isTrigger", trigger}, {"size", {trigger ? 0.4 : 1.0, 400, depth}}}}}})}};
  if (tag) o["tag"] = tag;
  if (layer) o["layer"] = layer;
  return o;
}

// A wall of the obstacle template across the whole height.
json Wall(float x) {
  return {{"template", "Obstacle"}, {"name", "Wall"}, {"position", {x, 0, 0}}, {"scale", {1, 400, 1}}};
}

// A two-player level: five tall ring gates, a coin in each lane, walls in the lanes
// asked for and a finish line.
json TwoPlayerLevel(const std::string& name, bool wallP1, bool wallP2) {
  json kids = json::array();
  for (int i = 0; i < 5; ++i) kids.push_back(Volume("Gate" + std::to_string(i + 1), "Ring", 4.0f + 2 * i, 0, 4, true));
  kids.push_back(Volume("CoinP1", "coin", 3, -0.45f, 0.7f, true));
  kids.push_back(Volume("CoinP2", "coin", 14, 0.45f, 0.7f, true));
  if (wallP1) kids.push_back(Volume("WallP1", nullptr, 18, -0.45f, 0.7f, false, "Obstacle"));
  if (wallP2) kids.push_back(Volume("WallP2", nullptr, 18, 0.45f, 0.7f, false, "Obstacle"));
  kids.push_back(Volume("Finish", "Finish", 24, 0, 4, true));
  return {{"object", {{"name", name}, {"children", kids}}}};
}

struct Frame {
  int frame = 0;
  float timeScale = 0;
  json watch;
  const json& operator[](const std::string& path) const { return watch.at(path); }
};

struct SceneRun {
  std::vector<Frame> frames;
  std::vector<std::string> logs;
  int exitCode = -1;
  int First(const std::string& path, const json& value, int from = 0) const {
    for (const Frame& f : frames)
      if (f.frame >= from && f.watch.at(path) == value) return f.frame;
    return -1;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& l : logs) n += l == text;
    return n;
  }
  const Frame& At(int frame) const { return frames.at(static_cast<size_t>(frame)); }
  const Frame& Last() const { return frames.back(); }
};

class ModeScene : public HeadlessGameTest {
 protected:
  ModeScene() : HeadlessGameTest("mode_scenes") {}

  void SetUp() override {
    HeadlessGameTest::SetUp();
    fs::copy(HW_TEST_CONTENT_DIR, dir_ / "content", fs::copy_options::recursive);
  }
  void WriteTemplate(const std::string& name, const json& j) {
    std::ofstream(dir_ / "content" / "templates" / (name + ".json")) << j.dump(1);
  }
  json ReadTemplate(const std::string& name) {
    std::ifstream in(dir_ / "content" / "templates" / (name + ".json"));
    return json::parse(in);
  }
  app::Options Base(const std::string& scene, const std::string& script, int frames,
                    const std::vector<std::string>& watches) {
    app::Options o = HeadlessOptions(scene, script, frames);
    o.contentDir = (dir_ / "content").string();  // this test's own copy
    o.watches = watches;
    return o;
  }
  static void AddPref(app::Options& o, const char* key, int value) { AddIntPref(o, key, value); }
  static void AddPref(app::Options& o, const char* key, float value) { AddFloatPref(o, key, value); }
  SceneRun Play(const app::Options& o) {
    SceneRun run;
    run.exitCode = RunAndRead(
        o, [&](const json& j) { run.frames.push_back({j["frame"].get<int>(), j["timeScale"].get<float>(), j["watch"]}); },
        [&](const json& j) { run.logs.push_back(j["log"].get<std::string>()); });
    return run;
  }
};

// A button press in the mode scenes is heard and felt as in the level scene: the
// press sound and a short punch of the button's scale (the pause button, clicked in flight).
TEST_F(ModeScene, ButtonPressesInTheModeScenesSoundAndPunch) {
  struct Case {
    const char* scene;
    const char* start;
    int x, y;   // the pause button's centre on a 1280x720 screen
    int click;  // in flight: before two-player's tapped-off craft meet the floor, after the endless overlay
  };
  const Case cases[] = {{"TwoPlayer", "5 down A\n6 up A\n", 62, 166, 40},
                        {"Endless", "3 down A\n4 up A\n", 62, 62, 150}};
  const json rest = json::array({1, 1, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const std::string script = std::string(c.start) + std::to_string(c.click) + " click " + std::to_string(c.x) + " " +
                               std::to_string(c.y) + "\n";
    SceneRun run = Play(Base(c.scene, script, 190,
                             {"Canvas/HUD/PauseButton/Transform.localScale", "Canvas/PauseMenu/Transform.activeSelf"}));
    ASSERT_EQ(run.exitCode, 0);
    const int paused = run.First("Canvas/PauseMenu/Transform.activeSelf", true);
    ASSERT_GT(paused, 0);
    EXPECT_EQ(run.At(paused - 1)["Canvas/HUD/PauseButton/Transform.localScale"], rest);
    EXPECT_NE(run.At(paused + 2)["Canvas/HUD/PauseButton/Transform.localScale"], rest);
    EXPECT_EQ(run.At(paused + 20)["Canvas/HUD/PauseButton/Transform.localScale"], rest);  // 0.22 s
    EXPECT_EQ(run.Count("[RingSfx] Playing: Button - menu_click"), 1);
  }
}

// ------------------------------------------------------------------ two players
const std::vector<std::string> kRaceWatches = {
    "Player/PlayerController.isDead", "Player2/PlayerController.isDead", "Player/PlayerController.hasFinished",
    "Player2/PlayerController.hasFinished", "Player/PlayerController.comboActive",
    "Player2/PlayerController.comboActive", "Player/PlayerController.gameCoins", "Player2/PlayerController.gameCoins",
    "Player/PlayerController.currentScore", "Player2/PlayerController.currentScore",
    "Player/PlayerController.gameStarted", "Player2/PlayerController.gameStarted",
    "Player/PlayerController.touchHeld", "Player2/PlayerController.touchHeld", "Player/Transform.position",
    "Player2/Transform.position", "GameManager/GameManager.sharedConsecutiveRings",
    "GameManager/GameManager.sharedComboActive", "GameManager/GameManager.multiplayerStarted",
    "GameManager/GameManager.twoPlayerResultShown", "Canvas/CompletedScreen/Transform.activeSelf",
    "Canvas/FailScreen/Transform.activeSelf", "Canvas/CompletedScreen/Card/P1Row/P1Win/Transform.activeSelf",
    "Canvas/CompletedScreen/Card/P1Row/P1Lose/Transform.activeSelf",
    "Canvas/CompletedScreen/Card/P2Row/P2Win/Transform.activeSelf",
    "Canvas/CompletedScreen/Card/P2Row/P2Lose/Transform.activeSelf", "Canvas/WinnerBanner/Transform.activeSelf",
    "Canvas/WinnerBanner/WinnerText/Text.text", "Canvas/HUD/StartHint/Transform.activeSelf",
    "Canvas/HUD/CoinPanel/CoinText/Text.text", "MultiplayerController/MultiplayerController.isGameOver",
    "Canvas/CompletedScreen/Card/RunCoins/CollectedText/Text.text"};

class TwoPlayerScene : public ModeScene {
 protected:
  void SetUp() override {
    ModeScene::SetUp();
    WriteTemplate("Level01", TwoPlayerLevel("Level01", true, false));
    WriteTemplate("Level02", TwoPlayerLevel("Level02", true, true));
    WriteTemplate("Level03", TwoPlayerLevel("Level03", false, false));
  }
  SceneRun Race(int levelIndex, const std::string& script, int frames = 420) {
    app::Options o = Base("TwoPlayer", script, frames, kRaceWatches);
    AddPref(o, "LevelIndex", levelIndex);
    return Play(o);
  }
};

TEST_F(TwoPlayerScene, SharedRingsStartTheComboOnBothCraftAndPlayer2WinsWhenPlayer1Crashes) {
  SceneRun run = Race(0, "5 down A\n6 up A\n");
  ASSERT_EQ(run.exitCode, 0);
  // A key starts the race at once for both craft, with the hint gone.
  EXPECT_EQ(run.First("GameManager/GameManager.multiplayerStarted", true), 5);
  EXPECT_EQ(run.At(5)["Player/PlayerController.gameStarted"], true);
  EXPECT_EQ(run.At(5)["Player2/PlayerController.gameStarted"], true);
  EXPECT_EQ(run.At(5).timeScale, 1.0f);
  EXPECT_EQ(run.At(6)["Canvas/HUD/StartHint/Transform.activeSelf"], false);
  // Both craft fly through each gate, and each gate counts once.
  const int fifth = run.First("GameManager/GameManager.sharedConsecutiveRings", 5);
  ASSERT_GT(fifth, 0);
  EXPECT_EQ(run.First("GameManager/GameManager.sharedConsecutiveRings", 6), -1);
  EXPECT_EQ(run.At(fifth)["GameManager/GameManager.sharedComboActive"], true);
  EXPECT_EQ(run.At(fifth)["Player/PlayerController.comboActive"], true);
  EXPECT_EQ(run.At(fifth)["Player2/PlayerController.comboActive"], true);
  // The coin before the combo counts 1, the one after it 2; each craft scores the five gates it flew through.
  const int p1Dead = run.First("Player/PlayerController.isDead", true);
  ASSERT_GT(p1Dead, fifth);
  EXPECT_EQ(run.At(p1Dead)["Player/PlayerController.gameCoins"], 1);
  EXPECT_EQ(run.At(p1Dead)["Player2/PlayerController.gameCoins"], 2);
  EXPECT_EQ(run.At(p1Dead)["Player/PlayerController.currentScore"], 5);
  EXPECT_EQ(run.At(p1Dead)["Player2/PlayerController.currentScore"], 5);
  // Player 1's crash in its own lane leaves player 2 flying: no result until the finish.
  EXPECT_EQ(run.At(p1Dead)["GameManager/GameManager.twoPlayerResultShown"], false);
  EXPECT_EQ(run.At(p1Dead)["Player2/PlayerController.isDead"], false);
  const int done = run.First("Player2/PlayerController.hasFinished", true);
  ASSERT_GT(done, p1Dead);
  const Frame& end = run.At(done + 1);
  EXPECT_EQ(end["Canvas/CompletedScreen/Transform.activeSelf"], true);
  EXPECT_EQ(end["Canvas/CompletedScreen/Card/P2Row/P2Win/Transform.activeSelf"], true);
  EXPECT_EQ(end["Canvas/CompletedScreen/Card/P1Row/P1Lose/Transform.activeSelf"], true);
  EXPECT_EQ(end["Canvas/CompletedScreen/Card/P1Row/P1Win/Transform.activeSelf"], false);
  EXPECT_EQ(end["Canvas/CompletedScreen/Card/P2Row/P2Lose/Transform.activeSelf"], false);
  EXPECT_EQ(end["Canvas/WinnerBanner/Transform.activeSelf"], true);
  EXPECT_EQ(end["Canvas/WinnerBanner/WinnerText/Text.text"], "WINNER: PLAYER 2\n5");
  EXPECT_EQ(end["Canvas/CompletedScreen/Card/RunCoins/CollectedText/Text.text"], "3");
  // The combo visuals stop with the result; the world runs on under the screen.
  EXPECT_EQ(end["Player2/PlayerController.comboActive"], false);
  EXPECT_EQ(end.timeScale, 1.0f);
  // Coins are shared: the balance holds both craft's coins, each banked once at pickup.
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), 1 + 2);
}

TEST_F(TwoPlayerScene, BothCrashingShowsTheFailScreenWithBothLosing) {
  SceneRun run = Race(1, "5 down A\n6 up A\n");
  ASSERT_EQ(run.exitCode, 0);
  const int d1 = run.First("Player/PlayerController.isDead", true);
  const int d2 = run.First("Player2/PlayerController.isDead", true);
  ASSERT_GT(d1, 0);
  ASSERT_GT(d2, 0);
  const int fail = run.First("Canvas/FailScreen/Transform.activeSelf", true);
  EXPECT_EQ(fail, std::max(d1, d2));
  const Frame& f = run.At(fail);
  EXPECT_EQ(f.timeScale, 0.0f);
  EXPECT_EQ(f["Canvas/CompletedScreen/Transform.activeSelf"], false);
  EXPECT_EQ(f["Canvas/WinnerBanner/WinnerText/Text.text"], "ALL PLAYERS FAILED");
  EXPECT_EQ(run.Count("xxxxxx6666"), 1);
  // The badges sit on the completed screen, which stays off; both read losing there.
  EXPECT_EQ(f["Canvas/CompletedScreen/Card/P1Row/P1Lose/Transform.activeSelf"], true);
  EXPECT_EQ(f["Canvas/CompletedScreen/Card/P2Row/P2Lose/Transform.activeSelf"], true);
  EXPECT_EQ(run.Last()["GameManager/GameManager.twoPlayerResultShown"], true);
}

// Each race is an attempt of its level in two-player: "ATTEMPT N" while both craft
// wait, for two seconds of flight and on the fail screen, stored under
// TwoPlayerAttempts_N apart from the level scene's count of the same level.
TEST_F(TwoPlayerScene, EachRaceIsAnAttemptOfItsLevelInTwoPlayer) {
  std::vector<std::string> watches = kRaceWatches;
  for (const char* w : {"Canvas/HUD/AttemptText/Text.text", "Canvas/HUD/AttemptText/Transform.activeSelf",
                        "Canvas/FailScreen/Card/AttemptText/Text.text"})
    watches.push_back(w);
  app::Options o = Base("TwoPlayer", "5 down A\n6 up A\n", 420, watches);
  AddPref(o, "LevelIndex", 1);  // both craft crash
  AddPref(o, "TwoPlayerAttempts_1", 4);
  AddPref(o, "LevelAttempts_1", 9);
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.At(2)["Canvas/HUD/AttemptText/Text.text"], "ATTEMPT 5");
  EXPECT_EQ(run.At(2)["Canvas/HUD/AttemptText/Transform.activeSelf"], true);
  EXPECT_EQ(run.At(60)["Canvas/HUD/AttemptText/Transform.activeSelf"], true);
  EXPECT_EQ(run.At(5 + 125)["Canvas/HUD/AttemptText/Transform.activeSelf"], false);
  const int fail = run.First("Canvas/FailScreen/Transform.activeSelf", true);
  ASSERT_GT(fail, 0);
  EXPECT_EQ(run.At(fail)["Canvas/FailScreen/Card/AttemptText/Text.text"], "ATTEMPT 5");
  EXPECT_EQ(Prefs::GetInt(keys::TwoPlayerAttempts(1), 0), 5);
  EXPECT_EQ(Prefs::GetInt(keys::LevelAttempts(1), 0), 9);
  EXPECT_EQ(Prefs::GetInt(keys::TwoPlayerAttempts(0), 0), 0);
}

TEST_F(TwoPlayerScene, TwoFinishersWithEqualRingsDrawAndBothWin) {
  SceneRun run = Race(2, "5 down A\n6 up A\n");
  ASSERT_EQ(run.exitCode, 0);
  const int done = run.First("GameManager/GameManager.twoPlayerResultShown", true);
  ASSERT_GT(done, 0);
  const Frame& f = run.At(done);
  EXPECT_EQ(f["Player/PlayerController.hasFinished"], true);
  EXPECT_EQ(f["Player2/PlayerController.hasFinished"], true);
  EXPECT_EQ(f["Canvas/CompletedScreen/Card/P1Row/P1Win/Transform.activeSelf"], true);
  EXPECT_EQ(f["Canvas/CompletedScreen/Card/P2Row/P2Win/Transform.activeSelf"], true);
  EXPECT_EQ(f["Player/PlayerController.currentScore"], 5);
  EXPECT_EQ(f["Player2/PlayerController.currentScore"], 5);
  EXPECT_EQ(f["Canvas/CompletedScreen/Card/P1Row/P1Lose/Transform.activeSelf"], false);
  EXPECT_EQ(f["Canvas/CompletedScreen/Card/P2Row/P2Lose/Transform.activeSelf"], false);
  EXPECT_EQ(f["Canvas/WinnerBanner/WinnerText/Text.text"], "DRAW\n5");
}

// Rings of the shipped ring template, laid on the craft's own paths: a first run
// without rings records where each craft flies, then rings are placed on those
// paths (both craft get the same input, so they fly the same curve 1.2 apart; a
// ring 1 unit to one side is that craft's alone).
class TwoPlayerRealRings : public TwoPlayerScene {
 protected:
  // Both players hold 14 frames and let go 14, from frame 5 on.
  static std::string Weave(int frames) {
    std::string script;
    for (int f = 5; f < frames; f += 28)
      script += std::to_string(f) + " down Space\n" + std::to_string(f) + " down Up\n" + std::to_string(f + 14) +
                " up Space\n" + std::to_string(f + 14) + " up Up\n";
    return script;
  }
  static json Ring(const std::string& name, float x, float y, float z) {
    return {{"template", "Ring"}, {"name", name}, {"position", {x, y, z}}};
  }
  static json Level(const json& rings, float finishX) {
    json kids = rings;
    kids.push_back(Volume("Finish", "Finish", finishX, 0, 4, true));
    return {{"object", {{"name", "Level01"}, {"children", kids}}}};
  }
  // The craft's height where its x first reaches x.
  static float HeightAt(const SceneRun& run, const char* craft, float x) {
    for (const Frame& f : run.frames)
      if (f[craft][0].get<float>() >= x) return f[craft][1].get<float>();
    ADD_FAILURE() << craft << " never reached x " << x;
    return 0;
  }
  // The first frame at or after which the craft's x reaches x.
  static int FrameAt(const SceneRun& run, float x) {
    for (const Frame& f : run.frames)
      if (f["Player/Transform.position"][0].get<float>() >= x) return f.frame;
    return -1;
  }
};

TEST_F(TwoPlayerRealRings, BothMissingTheSameRingEndsTheComboTwoMissesOfDifferentRingsDoNot) {
  const int frames = 1300;
  WriteTemplate("Level01", Level(json::array(), 200));
  const SceneRun path = Race(0, Weave(frames), frames);
  ASSERT_EQ(path.exitCode, 0);
  const float dy = HeightAt(path, "Player/Transform.position", 10) - HeightAt(path, "Player2/Transform.position", 10);
  ASSERT_NEAR(dy, 1.2f, 0.01f);
  auto y1 = [&](float x) { return HeightAt(path, "Player/Transform.position", x); };
  auto y2 = [&](float x) { return HeightAt(path, "Player2/Transform.position", x); };
  // The approach volumes lie 2.55 ahead of a ring, 2.5..4.5 above its centre.
  constexpr float kAhead = 2.55f, kAbove = 3.5f;
  json rings = json::array();
  const float passX[] = {10, 17, 24, 31, 38};
  for (int i = 0; i < 5; ++i) rings.push_back(Ring("P1Ring" + std::to_string(i + 1), passX[i], y1(passX[i]), -1));
  rings.push_back(Ring("P1Miss", 47, y1(47 - kAhead) - kAbove, -1));  // player 1 grazes it alone
  rings.push_back(Ring("P2Miss", 56, y2(56 - kAhead) - kAbove, 1));   // player 2 grazes it alone
  rings.push_back(Ring("BothMiss", 66, (y1(66 - kAhead) + y2(66 - kAhead)) / 2 - kAbove, 0));  // both graze it
  rings.push_back(Ring("P1Last", 75, y1(75), -1));
  WriteTemplate("Level01", Level(rings, 84));
  std::ofstream(dir_ / "language") << "de\n";  // the result in German
  const SceneRun run = Race(0, Weave(frames), frames);
  ASSERT_EQ(run.exitCode, 0);
  const char* streak = "GameManager/GameManager.sharedConsecutiveRings";
  const char* combo = "GameManager/GameManager.sharedComboActive";
  // Player 1's five rings start the shared combo on both craft.
  const Frame& afterFive = run.At(FrameAt(run, 42));
  EXPECT_EQ(afterFive[streak], 5);
  EXPECT_EQ(afterFive[combo], true);
  EXPECT_EQ(afterFive["Player2/PlayerController.comboActive"], true);
  // One miss each, of two different rings: forgiven.
  const Frame& afterTwoMisses = run.At(FrameAt(run, 60));
  EXPECT_EQ(afterTwoMisses[combo], true);
  EXPECT_EQ(afterTwoMisses[streak], 5);
  // Both miss the same ring: the shared combo and the streak end, on both craft.
  const Frame& afterBoth = run.At(FrameAt(run, 70));
  EXPECT_EQ(afterBoth[combo], false);
  EXPECT_EQ(afterBoth[streak], 0);
  EXPECT_EQ(afterBoth["Player/PlayerController.comboActive"], false);
  EXPECT_EQ(afterBoth["Player2/PlayerController.comboActive"], false);
  EXPECT_EQ(run.Last()[streak], 1);  // the last ring counts from 0 again
  // Both finish; player 1 flew through six rings, player 2 through none: player 1 wins.
  const int done = run.First("GameManager/GameManager.twoPlayerResultShown", true);
  ASSERT_GT(done, 0);
  const Frame& f = run.At(done);
  EXPECT_EQ(f["Player/PlayerController.hasFinished"], true);
  EXPECT_EQ(f["Player2/PlayerController.hasFinished"], true);
  EXPECT_EQ(f["Player/PlayerController.currentScore"], 6);
  EXPECT_EQ(f["Player2/PlayerController.currentScore"], 0);
  EXPECT_EQ(f["Canvas/CompletedScreen/Card/P1Row/P1Win/Transform.activeSelf"], true);
  EXPECT_EQ(f["Canvas/CompletedScreen/Card/P1Row/P1Lose/Transform.activeSelf"], false);
  EXPECT_EQ(f["Canvas/CompletedScreen/Card/P2Row/P2Win/Transform.activeSelf"], false);
  EXPECT_EQ(f["Canvas/CompletedScreen/Card/P2Row/P2Lose/Transform.activeSelf"], true);
  EXPECT_EQ(f["Canvas/WinnerBanner/WinnerText/Text.text"], "GEWINNER: SPIELER 1\n6");
}

TEST_F(TwoPlayerScene, TwoFingersOnTheTwoHalvesFlyBothCraft) {
  // 1280x720: the left half is player 1's button, the right half player 2's.
  SceneRun run = Race(2, "5 touch-down 1 300 420\n5 touch-down 2 980 420\n60 touch-up 2 980 420\n", 120);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.First("GameManager/GameManager.multiplayerStarted", true), 5);
  const Frame& held = run.At(40);
  EXPECT_EQ(held["Player/PlayerController.touchHeld"], true);
  EXPECT_EQ(held["Player2/PlayerController.touchHeld"], true);
  const float y1 = run.At(5)["Player/Transform.position"][1].get<float>();
  const float y2 = run.At(5)["Player2/Transform.position"][1].get<float>();
  EXPECT_GT(held["Player/Transform.position"][1].get<float>(), y1 + 0.5f);
  EXPECT_GT(held["Player2/Transform.position"][1].get<float>(), y2 + 0.5f);
  // Player 2 lets go and dives; player 1 keeps climbing.
  const Frame& after = run.At(110);
  EXPECT_EQ(after["Player2/PlayerController.touchHeld"], false);
  EXPECT_EQ(after["Player/PlayerController.touchHeld"], true);
  EXPECT_LT(after["Player2/Transform.position"][1].get<float>(), run.At(70)["Player2/Transform.position"][1].get<float>());
  EXPECT_GT(after["Player/Transform.position"][1].get<float>(), run.At(70)["Player/Transform.position"][1].get<float>());
}

TEST_F(TwoPlayerScene, TheMouseHoldsOnlyTheHalfItPresses) {
  SceneRun run = Race(2, "5 press 980 420\n", 60);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.At(40)["Player2/PlayerController.touchHeld"], true);
  EXPECT_EQ(run.At(40)["Player/PlayerController.touchHeld"], false);
}

// The shipped two-player scene with its shipped levels.
class ShippedTwoPlayer : public ModeScene {};

TEST_F(ShippedTwoPlayer, CheckpointsStayOffAfterTheEnvironmentLoads) {
  // Level 1 flown by the autopilot past both of its checkpoints (x 66.7 and 133.3).
  app::Options o = Base("TwoPlayer", "", 1300,
                        {"Player/Transform.position", "Player/PlayerController.checkpointsEnabled",
                         "Player2/PlayerController.checkpointsEnabled", "Player/PlayerController.hasCheckpoint",
                         "Player2/PlayerController.hasCheckpoint", "Player/PlayerController.isDead"});
  o.dt = 1.0f / 30.0f;
  o.autopilot = true;
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_GT(run.Last()["Player/Transform.position"][0].get<float>(), 140.0f);
  EXPECT_EQ(run.First("Player/PlayerController.isDead", true), -1);
  for (const Frame& f : run.frames) {
    ASSERT_EQ(f["Player/PlayerController.checkpointsEnabled"], false) << f.frame;
    ASSERT_EQ(f["Player2/PlayerController.checkpointsEnabled"], false) << f.frame;
    ASSERT_EQ(f["Player/PlayerController.hasCheckpoint"], false) << f.frame;
    ASSERT_EQ(f["Player2/PlayerController.hasCheckpoint"], false) << f.frame;
  }
  EXPECT_FALSE(Prefs::HasKey(keys::kCheckpointX));
  EXPECT_FALSE(Prefs::HasKey(keys::kCheckpointY));
}

TEST_F(ShippedTwoPlayer, Player2AheadRaisesTheStoredBestAndEachPlayerHasABar) {
  // Player 1 climbs into the ceiling; player 2 weaves on through level 1. Turkish words.
  std::ofstream(dir_ / "language") << "tr\n";
  std::string script = "5 down Space\n";
  for (int f = 5; f < 600; f += 28) script += std::to_string(f) + " down Up\n" + std::to_string(f + 14) + " up Up\n";
  const std::string bars = "Canvas/HUD/ProgressBarContainer/";
  app::Options o = Base(
      "TwoPlayer", script, 600,
      {"Player/PlayerController.isDead", "Player2/PlayerController.isDead", "GameManager/GameManager.currentProgress",
       "GameManager/GameManager.player2Progress", "GameManager/GameManager.bestProgress",
       bars + "Player1Row/Text/Text.text", bars + "Player2Row/Text/Text.text", bars + "BestText/Text.text",
       bars + "Player1Row/Bar/Slider.value", bars + "Player2Row/Bar/Slider.value",
       bars + "Player2Row/Transform.activeSelf", "Canvas/HUD/P1Score/Title/Text.text"});
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_GT(run.First("Player/PlayerController.isDead", true), 0);
  ASSERT_EQ(run.Last()["Player2/PlayerController.isDead"], false);
  const Frame& end = run.Last();
  const float p1 = end["GameManager/GameManager.currentProgress"].get<float>();
  const float p2 = end["GameManager/GameManager.player2Progress"].get<float>();
  EXPECT_LT(p1, 6.0f);
  EXPECT_GT(p2, 20.0f);
  // The better of the two is the run's progress, stored as the level's best.
  EXPECT_FLOAT_EQ(end["GameManager/GameManager.bestProgress"].get<float>(), p2);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::LevelProgressKey(0), -1), p2);
  // Each player's own bar and figure, and the best, in the player's language.
  auto figure = [](const char* word, float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s: %.1f%%", word, v);
    return std::string(buf);
  };
  EXPECT_EQ(end[bars + "Player2Row/Transform.activeSelf"], true);
  EXPECT_EQ(end[bars + "Player1Row/Text/Text.text"], figure("OYUNCU 1", p1));
  EXPECT_EQ(end[bars + "Player2Row/Text/Text.text"], figure("OYUNCU 2", p2));
  EXPECT_EQ(end[bars + "BestText/Text.text"], figure("EN İYİ", p2));
  EXPECT_NEAR(end[bars + "Player1Row/Bar/Slider.value"].get<float>(), p1, 1.0f);  // the bars tween
  EXPECT_NEAR(end[bars + "Player2Row/Bar/Slider.value"].get<float>(), p2, 1.0f);
  EXPECT_EQ(end["Canvas/HUD/P1Score/Title/Text.text"], "OYUNCU 1");
}

// ------------------------------------------------------------------ endless
const std::vector<std::string> kEndlessWatches = {
    "Player/Transform.position", "Player/PlayerController.isDead", "Player/PlayerController.moveSpeed",
    "Player/PlayerController.gameStarted", "EndlessManager/EndlessManager.distanceTraveled",
    "EndlessManager/EndlessManager.currentSpeed", "EndlessManager/EndlessManager.lastSpeedIncreaseDistance",
    "EndlessManager/EndlessManager.currentScore", "GameManager/GameManager.revivalUsageCount",
    "GameManager/GameManager.isRevivalActive", "Canvas/RevivalPanel/Transform.activeSelf",
    "Canvas/FailScreen/Transform.activeSelf", "Canvas/RevivalPanel/Card/Chances/ChancesText/Text.text",
    "Canvas/FailScreen/Card/BestDistance/BestText/Text.text", "Canvas/FailScreen/Card/Distance/DistanceText/Text.text",
    "Canvas/HUD/DistancePanel/DistanceText/Text.text", "Track/EndlessLevelGenerator.activePieceCount",
    "Track/EndlessLevelGenerator.liveComponentCount", "Track/EndlessLevelGenerator.nextSpawnX"};

const char* kEndlessPieces[] = {"EndlessTutorial1", "EndlessTutorial2", "EndlessTutorial3", "EndlessTutorial4",
                                "EndlessEasy1",     "EndlessEasy2",     "EndlessEasy3",     "EndlessEasy4",
                                "EndlessMedium1",   "EndlessMedium2",   "EndlessMedium3",   "EndlessMedium4",
                                "EndlessHard1",     "EndlessHard2",     "EndlessHard3",     "EndlessHard4",
                                "EndlessExpert1",   "EndlessExpert2",   "EndlessExpert3",   "EndlessExpert4",
                                "EndlessCheckpoint1", "EndlessCheckpoint2"};

class EndlessScene : public ModeScene {
 protected:
  // Every piece without its floor, ceiling and blocks: the track's rings, coins and
  // checkpoints stay, and a scripted flight cannot crash.
  void OpenTrack() {
    for (const char* name : {"EndlessStart"}) StripSolids(name);
    for (const char* name : kEndlessPieces) StripSolids(name);
  }
  void StripSolids(const std::string& name) {
    json t = ReadTemplate(name);
    json& kids = t["object"]["children"];
    json kept = json::array();
    for (const json& k : kids)
      if (k["name"] != "Bounds" && k["name"] != "Obstacles") kept.push_back(k);
    kids = kept;
    WriteTemplate(name, t);
  }
};

TEST_F(EndlessScene, TheSpeedStepsEveryHundredUnitsToJustUnderTheCeiling) {
  OpenTrack();
  app::Options o = Base("Endless", "3 down A\n4 up A\n", 3800, kEndlessWatches);
  o.dt = 0.1f;
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  float last = 3.8f, lastStepAt = 0.0f;
  int steps = 0;
  float expect = 3.8f;
  for (size_t i = 1; i < run.frames.size(); ++i) {
    const Frame& f = run.frames[i];
    const float speed = f["EndlessManager/EndlessManager.currentSpeed"].get<float>();
    const float d = f["EndlessManager/EndlessManager.distanceTraveled"].get<float>();
    ASSERT_EQ(f["Player/PlayerController.moveSpeed"].get<float>(), speed) << f.frame;
    if (speed != last) {
      ++steps;
      expect += 0.1f;
      EXPECT_EQ(speed, expect) << steps;
      // The first frame at or past one interval beyond the last step.
      EXPECT_GE(d, lastStepAt + 100.0f) << steps;
      EXPECT_LT(run.frames[i - 1]["EndlessManager/EndlessManager.distanceTraveled"].get<float>(),
                lastStepAt + 100.0f) << steps;
      EXPECT_EQ(f["EndlessManager/EndlessManager.lastSpeedIncreaseDistance"].get<float>(), d);
      lastStepAt = d;
      last = speed;
    }
  }
  EXPECT_EQ(steps, 12);
  EXPECT_FLOAT_EQ(last, 4.999999f);
  EXPECT_GT(run.Last()["EndlessManager/EndlessManager.distanceTraveled"].get<float>(), lastStepAt + 200.0f);
  EXPECT_EQ(run.Last()["Canvas/HUD/DistancePanel/DistanceText/Text.text"],
            std::to_string(std::lround(run.Last()["EndlessManager/EndlessManager.distanceTraveled"].get<float>())) + " m");
}

TEST_F(EndlessScene, TheAutopilotFliesMinutesOfTrackAndTheWorldStaysBounded) {
  // The real track, flown by the autopilot: five minutes of game time.
  app::Options o = Base("Endless", "", 6000, kEndlessWatches);
  o.dt = 0.05f;
  o.autopilot = true;
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.First("Player/PlayerController.isDead", true), -1);
  // Past the expert pool's start and through every pool on the way.
  ASSERT_GT(run.Last()["EndlessManager/EndlessManager.distanceTraveled"].get<float>(), 1000.0f);
  int mostPieces = 0, mostComponents = 0, componentsAfterAMinute = 0;
  for (const Frame& f : run.frames) {
    mostPieces = std::max(mostPieces, f["Track/EndlessLevelGenerator.activePieceCount"].get<int>());
    const int components = f["Track/EndlessLevelGenerator.liveComponentCount"].get<int>();
    if (f.frame == 1200) componentsAfterAMinute = components;
    if (f.frame >= 1200) mostComponents = std::max(mostComponents, components);
  }
  EXPECT_LE(mostPieces, 8);
  ASSERT_GT(componentsAfterAMinute, 0);
  // Pieces differ in size, so the count moves; it must not climb with the distance.
  EXPECT_LE(mostComponents, componentsAfterAMinute * 3 / 2);
}

TEST_F(EndlessScene, ThreeRevivalsThenTheFourthCrashGoesToTheResults) {
  // A wall across the track 50 units in; every other piece is empty.
  json start = {{"object", {{"name", "EndlessStart"}, {"children", json::array({
      Wall(50)})}}}};
  WriteTemplate("EndlessStart", start);
  for (const char* name : kEndlessPieces) WriteTemplate(name, {{"object", {{"name", name}}}});
  // Space, tapped: takes the revival offer, then starts the frozen craft again.
  std::string script;
  for (int f = 3; f < 2600; f += 20) script += std::to_string(f) + " down Space\n" + std::to_string(f + 1) + " up Space\n";
  app::Options o = Base("Endless", script, 2600, kEndlessWatches);
  o.dt = 1.0f / 30.0f;
  AddPref(o, "BestScoreMeter", 20.0f);
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  std::vector<int> deaths;
  for (size_t i = 1; i < run.frames.size(); ++i)
    if (run.frames[i]["Player/PlayerController.isDead"] == true && run.frames[i - 1]["Player/PlayerController.isDead"] == false)
      deaths.push_back(run.frames[i].frame);
  ASSERT_EQ(deaths.size(), 4u);
  // The offers show 3, 2 and 1 chances left; the fourth crash gets none.
  std::vector<std::string> chances;
  for (int i = 0; i < 3; ++i) {
    const int offer = run.First("Canvas/RevivalPanel/Transform.activeSelf", true, deaths[i]);
    ASSERT_GT(offer, 0);
    ASSERT_LT(offer, deaths[i + 1]);
    chances.push_back(run.At(offer)["Canvas/RevivalPanel/Card/Chances/ChancesText/Text.text"].get<std::string>());
  }
  EXPECT_EQ(chances, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(run.First("Canvas/RevivalPanel/Transform.activeSelf", true, deaths[3]), -1);
  const int results = run.First("Canvas/FailScreen/Transform.activeSelf", true, deaths[3]);
  ASSERT_GT(results, 0);
  EXPECT_NEAR(results - deaths[3], (0.06f + 0.75f) * 30, 2);  // the crash's hit-stop, then 0.75 s
  const Frame& r = run.At(results);
  EXPECT_EQ(r.timeScale, 0.0f);
  EXPECT_EQ(r["GameManager/GameManager.revivalUsageCount"], 3);
  // The best was 20: the first crash beat it, the later ones (at the same wall) only matched it.
  const float best = Prefs::GetFloat(keys::kBestScoreMeter, -1);
  EXPECT_NEAR(best, 49.0f, 1.0f);
  float most = 0;
  for (const Frame& f : run.frames) most = std::max(most, f["EndlessManager/EndlessManager.currentScore"].get<float>());
  EXPECT_EQ(best, most);
  EXPECT_EQ(r["Canvas/FailScreen/Card/BestDistance/BestText/Text.text"], std::to_string(std::lround(best)) + " m");
  EXPECT_EQ(r["Canvas/FailScreen/Card/Distance/DistanceText/Text.text"],
            std::to_string(std::lround(r["EndlessManager/EndlessManager.distanceTraveled"].get<float>())) + " m");
}

TEST_F(EndlessScene, ABestDistanceIsKeptWhenTheRunFallsShort) {
  json start = {{"object", {{"name", "EndlessStart"}, {"children", json::array({
      Wall(30)})}}}};
  WriteTemplate("EndlessStart", start);
  app::Options o = Base("Endless", "3 down A\n4 up A\n", 600, kEndlessWatches);
  o.dt = 1.0f / 30.0f;
  AddPref(o, "BestScoreMeter", 640.0f);
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  const int died = run.First("Player/PlayerController.isDead", true);
  ASSERT_GT(died, 0);
  EXPECT_EQ(Prefs::GetFloat(keys::kBestScoreMeter, -1), 640.0f);
  EXPECT_EQ(run.At(died)["Canvas/FailScreen/Card/BestDistance/BestText/Text.text"], "640 m");
}

TEST_F(EndlessScene, EachEndlessRunIsAnAttemptOfItsOwn) {
  std::vector<std::string> watches = kEndlessWatches;
  watches.push_back("Canvas/HUD/AttemptText/Text.text");
  app::Options o = Base("Endless", "3 down A\n4 up A\n", 200, watches);
  AddPref(o, "EndlessAttempts", 3);
  AddPref(o, "LevelAttempts_0", 9);
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.At(2)["Canvas/HUD/AttemptText/Text.text"], "ATTEMPT 4");
  ASSERT_GT(run.First("Player/PlayerController.gameStarted", true), 0);
  EXPECT_EQ(Prefs::GetInt(keys::kEndlessAttempts, 0), 4);
  EXPECT_EQ(Prefs::GetInt(keys::LevelAttempts(0), 0), 9);  // the levels' counts are their own
}

// The pool of a shipped piece by its name ("EndlessHard3": hard); -1 for the start
// and checkpoint pieces.
int PoolOf(const std::string& piece) {
  const char* pools[] = {"EndlessTutorial", "EndlessEasy", "EndlessMedium", "EndlessHard", "EndlessExpert"};
  for (int i = 0; i < 5; ++i)
    if (piece.rfind(pools[i], 0) == 0) return i;
  return -1;
}

// Every piece laid during a run, once, in the order laid ("name@x").
std::vector<std::string> PiecesLaid(const SceneRun& run) {
  std::vector<std::string> laid;
  for (const Frame& f : run.frames) {
    std::istringstream in(f["Track/EndlessLevelGenerator.pieces"].get<std::string>());
    for (std::string p; in >> p;)
      if (std::find(laid.begin(), laid.end(), p) == laid.end()) laid.push_back(p);
  }
  return laid;
}

TEST_F(EndlessScene, TheSameSeedAndInputRepeatTheRunByteForByte) {
  auto traceOf = [&](std::uint32_t seed, const std::string& name) {
    app::Options o = Base("Endless", "", 1200, {"Track/EndlessLevelGenerator.pieces", "Player/Transform.position"});
    o.dt = 0.1f;
    o.autopilot = true;
    o.seed = seed;
    o.traceFile = (dir_ / (name + ".jsonl")).string();
    o.prefsPath = (dir_ / (name + ".db")).string();
    SceneRun run = Play(o);
    EXPECT_EQ(run.exitCode, 0);
    std::ifstream in(o.traceFile, std::ios::binary);
    return std::pair{std::string(std::istreambuf_iterator<char>(in), {}), PiecesLaid(run)};
  };
  const auto [a, piecesA] = traceOf(5, "a");
  const auto [b, piecesB] = traceOf(5, "b");
  const auto [c, piecesC] = traceOf(6, "c");
  ASSERT_GT(a.size(), 1000u);
  EXPECT_TRUE(a == b) << "two runs with seed 5 differ";
  // Another seed lays another track.
  ASSERT_GT(piecesA.size(), 8u);
  EXPECT_NE(piecesA, piecesC);
}

TEST_F(EndlessScene, TwoThousandMetresClimbThroughEveryPoolInOrderWithTrackUnderTheRevivalPoint) {
  app::Options o =
      Base("Endless", "", 5000,
           {"Track/EndlessLevelGenerator.pieces", "Track/EndlessLevelGenerator.trackStartX",
            "Track/EndlessLevelGenerator.nextSpawnX", "GameManager/GameManager.revivalPointX",
            "Player/Transform.position", "Player/PlayerController.isDead", "Player/PlayerController.hasCheckpoint"});
  o.dt = 0.1f;
  o.autopilot = true;
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.First("Player/PlayerController.isDead", true), -1);
  ASSERT_GE(run.Last()["Player/Transform.position"][0].get<float>(), 2000.0f);
  // The pieces, in the order laid: the pools climb and none is skipped.
  std::vector<int> pools;
  std::string listed;
  for (const std::string& p : PiecesLaid(run)) {
    listed += p + " ";
    if (const int pool = PoolOf(p); pool >= 0 && (pools.empty() || pools.back() != pool)) pools.push_back(pool);
  }
  EXPECT_EQ(pools, (std::vector<int>{0, 1, 2, 3, 4})) << listed;
  // Whatever the craft has flown past, a revival lands on track, with track ahead.
  EXPECT_GE(run.First("Player/PlayerController.hasCheckpoint", true), 0);
  for (const Frame& f : run.frames) {
    const float revivalX = f["GameManager/GameManager.revivalPointX"].get<float>();
    ASSERT_LE(f["Track/EndlessLevelGenerator.trackStartX"].get<float>(), revivalX) << f.frame;
    ASSERT_GT(f["Track/EndlessLevelGenerator.nextSpawnX"].get<float>(), revivalX + 50.0f) << f.frame;
  }
}

}  // namespace
}  // namespace hw::test
