// The menu run headless through the game's runner with scripted clicks and keys,
// as a player (or a couch with a controller) would drive it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/core/paths.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/player/player_controller.h"

#include "tests/support/headless_game.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;

// Centres of buttons on a 1280x720 screen (window pixels, y down).
constexpr int kPlay[] = {640, 202};
constexpr int kShop[] = {480, 490};
constexpr int kLevel1[] = {392, 240};
constexpr int kLevel2[] = {516, 240};
// Pressed on the shop panel when it was reached by picking a level; this click is what starts the
// level load.
constexpr int kShopStart[] = {827, 315};
constexpr int kSkin1[] = {484, 515};
constexpr int kShopAction[] = {835, 225};

// The language button shows the language in force and opens the settings, where it is chosen.
const char* kTitleButtons[] = {"Play", "TwoPlayers", "Endless", "Shop", "Settings", "Language", "PromoBanner/Picture"};

// Builds the watch path of a level's tile. The index counts from 0 while the object names count
// from 01, so Level("LevelPanel", 5) ends in "Grid/Level06".
std::string Level(const char* panel, int index) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", index + 1);
  return std::string("MenuCanvas/") + panel + "/Safe/Column/Grid/Level" + buf;
}

// One frame record of a run, with the watched values keyed by the exact watch string. The lookup
// uses at(), which throws for a path that was not in the run's watch list, so a mistyped path
// cannot pass as an empty value.
struct Frame {
  int frame = 0;
  float timeScale = 0;
  std::string scene;
  nlohmann::json watch;
  const nlohmann::json& operator[](const std::string& p) const { return watch.at(p); }
};

// What a finished run left behind. The exit code starts at -1, so a result that Play never filled
// in does not read as success.
struct MenuRun {
  int exitCode = -1;
  std::vector<Frame> frames;
  std::vector<std::string> logs;
  // Matches a whole log line, not a part of one.
  bool Logged(const std::string& text) const {
    for (const auto& l : logs)
      if (l == text) return true;
    return false;
  }
  // Returns the recorded frame number, not the position in the vector, and -1 when the scene never
  // came up.
  int FirstScene(const std::string& name) const {
    for (const Frame& f : frames)
      if (f.scene == name) return f.frame;
    return -1;
  }
};

class MenuRuns : public HeadlessGameTest {
 protected:
  MenuRuns() : HeadlessGameTest("menu_runs") {}

  app::Options Base(const std::string& script, int frames, std::vector<std::string> watches) {
    app::Options o = HeadlessOptions("", script, frames);  // no scene: the first of the build list
    o.watches = std::move(watches);
    return o;
  }
  static void Pref(app::Options& o, const char* key, int value) { AddIntPref(o, key, value); }
  static void PrefF(app::Options& o, const std::string& key, float value) { AddFloatPref(o, key, value); }
  // Runs the options and sorts the output into two lists: the first callback takes frame records,
  // the second log records. Both write into the local result by reference.
  MenuRun Play(const app::Options& o) {
    MenuRun run;
    run.exitCode = RunAndRead(
        o,
        [&](const nlohmann::json& j) {
          run.frames.push_back({j["frame"].get<int>(), j["timeScale"].get<float>(), j["scene"].get<std::string>(), j["watch"]});
        },
        [&](const nlohmann::json& j) { run.logs.push_back(j["log"].get<std::string>()); });
    return run;
  }
  // Click(5, kPlay) gives the line "5 click 640 202".
  static std::string Click(int frame, const int* at) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
  }
  // A press takes two frames: Key(5, "Tab") gives "5 down Tab" and "6 up Tab". Leave a gap before
  // the next press of the same key, or the two run together.
  static std::string Key(int frame, const char* key) {
    return std::to_string(frame) + " down " + key + "\n" + std::to_string(frame + 1) + " up " + key + "\n";
  }
};

TEST_F(MenuRuns, AFreshStoreShowsOnlyTheFirstLevelOpenAndLevelSixOpensLevelSeven) {
  std::vector<std::string> w;
  // Eight tiles reach one past level 7, so a level opened too far along would show as well.
  for (int i = 0; i < 8; ++i) w.push_back(Level("LevelPanel", i) + "/Button.interactable");
  w.push_back("MenuCanvas/LevelPanel/Transform.activeSelf");
  MenuRun fresh = Play(Base(Click(5, kPlay), 30, w));
  ASSERT_EQ(fresh.exitCode, 0);
  const Frame& f = fresh.frames.back();
  EXPECT_EQ(f["MenuCanvas/LevelPanel/Transform.activeSelf"], true);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f[Level("LevelPanel", i) + "/Button.interactable"], i == 0) << i;

  // Runs within a test share the preference store, so it is deleted here to start the second run
  // from nothing.
  fs::remove(dir_ / "prefs.db");
  app::Options o = Base(Click(5, kPlay), 30, w);
  PrefF(o, keys::LevelProgress(5), 100.0f);  // level 6 completed
  MenuRun later = Play(o);
  const Frame& g = later.frames.back();
  // Progress on level 6 opens only the level after it: indexes 1 to 5 stay shut because the level
  // before each of them has no progress.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g[Level("LevelPanel", i) + "/Button.interactable"], i == 0 || i == 6) << i;
}

TEST_F(MenuRuns, ClickingAnOpenLevelWritesLevelIndexAndLoadsTheLevelSceneThroughTheOverlay) {
  // The clicks go title, level tile, shop start. The gaps let each panel open before the next
  // click, and frame 35, checked below, falls between the second and the third.
  std::string script = Click(5, kPlay) + Click(20, kLevel2) + Click(40, kShopStart);
  app::Options o = Base(script, 340, {"MenuCanvas/ShopSingle/Transform.activeSelf", "Levels/Level02/Transform.activeSelf",
                                      "GameManager/GameManager.currentLevelIndex"});
  // Finishing level 1 is what opens level 2; without this the second click does nothing, as the
  // locked level test shows.
  PrefF(o, keys::LevelProgress(0), 100.0f);
  MenuRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.frames[35]["MenuCanvas/ShopSingle/Transform.activeSelf"], true);
  EXPECT_TRUE(run.Logged("[LoadingManager] LoadSceneRoutine start. scene=_Level_1-10, min=4"));
  int level = run.FirstScene("_Level_1-10");
  // The start click comes at frame 40, so the scene may not appear before frame 241. A scene that
  // never loads gives -1 and fails here too.
  ASSERT_GT(level, 40 + 200);  // the overlay's four seconds first
  EXPECT_EQ(run.frames.back()["Levels/Level02/Transform.activeSelf"], true);
  EXPECT_EQ(run.frames.back()["GameManager/GameManager.currentLevelIndex"], 1);
  // The stored index counts from 0, so level 2 is 1. The default of -1 tells a missing key from a
  // stored 0.
  EXPECT_EQ(Prefs::GetInt(keys::kLevelIndex, -1), 1);
}

TEST_F(MenuRuns, ALockedLevelDoesNothing) {
  // The same three clicks as for the open level, but with no progress stored, so the third lands
  // while the level panel is still up.
  MenuRun run = Play(Base(Click(5, kPlay) + Click(20, kLevel2) + Click(40, kShopStart), 120,
                      {"MenuCanvas/ShopSingle/Transform.activeSelf", "MenuCanvas/LevelPanel/Transform.activeSelf"}));
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.frames.back()["MenuCanvas/ShopSingle/Transform.activeSelf"], false);
  EXPECT_EQ(run.frames.back()["MenuCanvas/LevelPanel/Transform.activeSelf"], true);
  EXPECT_EQ(run.FirstScene("_Level_1-10"), -1);
  EXPECT_EQ(Prefs::GetInt(keys::kLevelIndex, -1), -1);
}

TEST_F(MenuRuns, TheHandOffOpensTheTwoPlayerPanelExactlyOnce) {
  std::vector<std::string> w = {"MenuCanvas/TwoPlayerLevelPanel/Transform.activeSelf", "MenuCanvas/TitleView/Transform.activeSelf"};
  app::Options o = Base("", 10, w);
  Pref(o, keys::kReturnFromGame, 1);
  Pref(o, keys::kOpenPanelMode, 2);
  MenuRun first = Play(o);
  ASSERT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.frames.back()[w[0]], true);
  EXPECT_EQ(first.frames.back()[w[1]], false);
  // The store is kept on purpose: if the first run left its hand-off behind, the panel would open
  // again here.
  MenuRun second = Play(Base("", 10, w));  // same store, no new hand-off
  EXPECT_EQ(second.frames.back()[w[0]], false);
  EXPECT_EQ(second.frames.back()[w[1]], true);
}

TEST_F(MenuRuns, BackFromTheLevelPanelOpenedAfterARunShowsTheTitle) {
  // NEXT LEVEL hands the menu over with a level panel open and no title under it.
  const int kBack[] = {395, 70};
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    // Clears what the previous mode's run stored, so that each mode starts from its own hand-off
    // alone.
    fs::remove(dir_ / "prefs.db");
    const std::string panel = mode == 2 ? "MenuCanvas/TwoPlayerLevelPanel" : "MenuCanvas/LevelPanel";
    std::vector<std::string> w = {panel + "/Transform.activeSelf", "MenuCanvas/TitleView/Transform.activeSelf"};
    // In mode 1 this path is already the first watch. Mode 2 needs it added because the title's
    // PLAY opens the single-player panel in both modes.
    if (mode == 2) w.push_back("MenuCanvas/LevelPanel/Transform.activeSelf");
    // Back at frame 10 and PLAY at frame 30 leave frames 5, 20 and the last one to show the state
    // before, between and after the clicks.
    app::Options o = Base(Click(10, kBack) + Click(30, kPlay), 50, w);
    Pref(o, keys::kReturnFromGame, 1);
    Pref(o, keys::kOpenPanelMode, mode);
    MenuRun run = Play(o);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.frames[5][w[0]], true);
    EXPECT_EQ(run.frames[5][w[1]], false);
    EXPECT_EQ(run.frames[20][w[0]], false);
    EXPECT_EQ(run.frames[20][w[1]], true);  // the title with its buttons
    // and its PLAY works.
    EXPECT_EQ(run.frames.back()["MenuCanvas/LevelPanel/Transform.activeSelf"], true);
  }
}

TEST_F(MenuRuns, BuyingASkinTakesItsPriceAndUnlocksItForBothPlayers) {
  std::string script = Click(5, kShop) + Click(20, kSkin1) + Click(35, kShopAction);
  app::Options o = Base(script, 60, {"MenuCanvas/ShopSingle/Safe/Column/Coins/Text/Text.text"});
  Pref(o, keys::kCoin, 80);
  MenuRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.frames[15]["MenuCanvas/ShopSingle/Safe/Column/Coins/Text/Text.text"], "80");
  // The skin costs 50, so 80 coins become 30, on screen and in the store alike.
  EXPECT_EQ(run.frames.back()["MenuCanvas/ShopSingle/Safe/Column/Coins/Text/Text.text"], "30");
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), 30);
  EXPECT_EQ(Prefs::GetInt(keys::Player1SkinUnlocked(1), 0), 1);
  EXPECT_EQ(Prefs::GetInt(keys::Player2SkinUnlocked(1), 0), 1);
  // The unlock is shared but the choice is not: only player 1 now wears skin 1, and player 2 stays
  // on 0.
  EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(1), 0), 1);
  EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(2), 0), 0);
}

TEST_F(MenuRuns, KeysReachEveryTitleButtonAndEnterAndEscapeOpenAndClose) {
  const std::string nav = "MenuNavigator/MenuNavigator.focusedPath";
  std::string script;
  int f = 5;
  // Seven Tabs go round the seven buttons (the promotion banner's picture among
  // them) back to Play; Shift+Tab steps back, Tab forward again.
  for (int i = 0; i < 7; ++i, f += 4) script += Key(f, "Tab");
  // Shift is held around the whole Tab press: down at frame 33, Tab at 34 and 35, up at 36.
  script += std::to_string(f) + " down Left Shift\n" + Key(f + 1, "Tab") + std::to_string(f + 3) + " up Left Shift\n";
  f += 6;
  script += Key(f, "Tab");
  // With the presses above this is frame 49, so Escape comes at 69 and the run ends after 89
  // frames.
  int enter = f + 10;
  script += Key(enter, "Return") + Key(enter + 20, "Escape");
  MenuRun run = Play(Base(script, enter + 40, {nav, "MenuCanvas/LevelPanel/Transform.activeSelf"}));
  ASSERT_EQ(run.exitCode, 0);
  std::set<std::string> seen;
  // The set shows only that each button had the focus at some time, not in which order.
  for (const Frame& fr : run.frames) seen.insert(fr[nav].get<std::string>());
  for (const char* b : kTitleButtons) EXPECT_TRUE(seen.count(std::string("MenuCanvas/TitleView/Safe/Column/") + b)) << b;
  // Return acts on the focused button, so the focus must be back on Play just before it, or
  // another button would open.
  EXPECT_EQ(run.frames[static_cast<size_t>(enter - 1)][nav], "MenuCanvas/TitleView/Safe/Column/Play");
  EXPECT_EQ(run.frames[static_cast<size_t>(enter + 2)]["MenuCanvas/LevelPanel/Transform.activeSelf"], true);
  // On the panel the focus starts on the first level.
  EXPECT_EQ(run.frames[static_cast<size_t>(enter + 5)][nav], Level("LevelPanel", 0));
  EXPECT_EQ(run.frames.back()["MenuCanvas/LevelPanel/Transform.activeSelf"], false);
}

TEST_F(MenuRuns, TheControllerPadReachesEveryTitleButtonAndAAndBOpenAndClose) {
  const std::string nav = "MenuNavigator/MenuNavigator.focusedPath";
  // The pad's d-pad arrives as the arrow keys, A and B as joystick buttons 0 and 1.
  const char* moves[] = {"Down", "Down", "Down", "Down", "Right", "Up", "Left", "Up", "Up", "Up"};
  std::string script;
  int f = 5;
  // Ten moves, four frames apart, run from frame 5 to 41, which puts button 0 at frame 49 and
  // button 1 at 69.
  for (const char* m : moves) {
    script += Key(f, m);
    f += 4;
  }
  int a = f + 4;
  script += Key(a, "Joystick Button 0") + Key(a + 20, "Joystick Button 1");
  MenuRun run = Play(Base(script, a + 40, {nav, "MenuCanvas/LevelPanel/Transform.activeSelf"}));
  ASSERT_EQ(run.exitCode, 0);
  std::set<std::string> seen;
  for (const Frame& fr : run.frames) seen.insert(fr[nav].get<std::string>());
  for (const char* b : kTitleButtons) EXPECT_TRUE(seen.count(std::string("MenuCanvas/TitleView/Safe/Column/") + b)) << b;
  // The route has to end on Play, since the press that follows is expected to open the level
  // panel.
  EXPECT_EQ(run.frames[static_cast<size_t>(a - 1)][nav], "MenuCanvas/TitleView/Safe/Column/Play");
  EXPECT_EQ(run.frames[static_cast<size_t>(a + 2)]["MenuCanvas/LevelPanel/Transform.activeSelf"], true);
  EXPECT_EQ(run.frames.back()["MenuCanvas/LevelPanel/Transform.activeSelf"], false);
}

TEST_F(MenuRuns, SixtySecondsInTheMenuChangeNoCoinsProgressOrTimeScale) {
  app::Options o = Base("", 240, {"AttractCraft/Transform.position"});
  // 240 frames of a quarter second make the sixty seconds.
  o.dt = 0.25;
  // Values other than zero, so that a reset would show as well as a gain.
  Pref(o, keys::kCoin, 12);
  PrefF(o, keys::LevelProgress(0), 60.0f);
  MenuRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.frames.size(), 240u);
  // The limits start crossed, so the first frame sets both.
  float lo = 1e9f, hi = -1e9f;
  for (const Frame& f : run.frames) {
    EXPECT_EQ(f.timeScale, 1.0f) << f.frame;
    EXPECT_EQ(f.scene, "MainMenu");
    float x = f["AttractCraft/Transform.position"][0].get<float>();
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_GT(hi - lo, 40.0f);  // the background flight ran
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), 12);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::LevelProgress(0), -1), 60.0f);
  // Starts at 1 because level 0 was given progress above. HasKey also catches a stored 0, which
  // reading the value with a default of 0 would miss.
  for (int i = 1; i < 20; ++i) EXPECT_FALSE(Prefs::HasKey(keys::LevelProgress(i))) << i;
}

}  // namespace
}  // namespace hw::test
