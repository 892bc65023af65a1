// The level scene flown headless with scripted input: revival offer and fail
// screen, revival at the checkpoint, the finish and the completed screen, pause
// and resume, and stored level indexes out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/core/paths.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/core/progress.h"
#include "game/player/player_controller.h"
#include "level01_course.h"
#include "tests/support/headless_game.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;

// Level01 as the autopilot flies it, recorded as key presses (the first at frame 5
// starts the craft): they pass every ring and reach the finish. To remake the file
// after Level01 changes, fly it headless with --autopilot, --watch
// Player/Autopilot.holding and Player/PlayerController.gameStarted, and write a
// down or up line at each change of holding (shifted by the difference between
// the frames the craft starts in with the autopilot and with a tap at frame 5).
// The file is compiled in (level01_course.h), so the browser build flies it too;
// a course that reads as nothing stops the test instead of flying without it.
std::vector<std::pair<int, std::string>> CourseEvents() {
  std::vector<std::pair<int, std::string>> events;
  std::istringstream in(kLevel01Course);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find(' ');
    events.emplace_back(std::stoi(line.substr(0, space)), line.substr(space + 1));
  }
  if (events.empty()) throw std::runtime_error("level01_course.txt holds no key presses");
  return events;
}

// holdFrom >= 0: the flight leaves the course there and climbs into the ceiling
// (after the first checkpoint); the hold is released at releaseAt when given.
std::string CourseScript(int holdFrom = -1, int releaseAt = -1) {
  std::string s;
  for (const auto& [frame, action] : CourseEvents()) {
    if (holdFrom >= 0 && frame >= holdFrom) break;
    s += std::to_string(frame) + " " + action + "\n";
  }
  if (holdFrom >= 0) s += std::to_string(holdFrom) + " down Space\n";
  if (releaseAt >= 0) s += std::to_string(releaseAt) + " up Space\n";
  return s;
}

// Taps that keep the craft about level without the course (13 frames held of 24).
std::string LevelFlight(int from, int to) {
  std::string s;
  for (int f = from; f < to; f += 24) s += std::to_string(f) + " down Space\n" + std::to_string(f + 13) + " up Space\n";
  return s;
}

std::string At(int frame, const std::string& action) { return std::to_string(frame) + " " + action + "\n"; }

constexpr int kHoldFrom = 1300;  // just after half-way, past the first checkpoint
constexpr int kDeathFrame = 1411;  // the ceiling, with the script above holding from kHoldFrom
// The revival button's centre on a 1280x720 screen.
constexpr int kReviveX = 640, kReviveY = 542;

const char* kWatches[] = {"Player/PlayerController.isDead",
                          "Player/PlayerController.gameStarted",
                          "Player/PlayerController.hasFinished",
                          "Player/PlayerController.hasCheckpoint",
                          "Player/Transform.position",
                          "GameManager/GameManager.isGameOver",
                          "GameManager/GameManager.isRevivalActive",
                          "GameManager/GameManager.revivalUsageCount",
                          "GameManager/GameManager.currentProgress",
                          "GameManager/GameManager.bestProgress",
                          "GameManager/GameManager.currentLevelIndex",
                          "Canvas/RevivalPanel/Transform.activeSelf",
                          "Canvas/FailScreen/Transform.activeSelf",
                          "Canvas/CompletedScreen/Transform.activeSelf",
                          "Canvas/PauseMenu/Transform.activeSelf",
                          "Canvas/HUD/PauseButton/Transform.activeSelf",
                          "Canvas/HUD/StartHint/Transform.activeSelf",
                          "Canvas/RevivalPanel/Card/Countdown/Digits/Three/Transform.activeSelf",
                          "Canvas/RevivalPanel/Card/Countdown/Digits/Two/Transform.activeSelf",
                          "Canvas/RevivalPanel/Card/Countdown/Digits/One/Transform.activeSelf",
                          "Canvas/RevivalPanel/Card/Chances/ChancesText/Text.text",
                          "Canvas/FailScreen/Card/Progress/PercentText/Text.text",
                          "Canvas/FailScreen/Card/Best/BestText/Text.text",
                          "Canvas/HUD/LevelText/Text.text",
                          "Canvas/PauseMenu/Card/LevelText/Text.text",
                          "Canvas/HUD/ProgressBarContainer/ProgressText/Text.text",
                          "Levels/Level01/Transform.activeSelf",
                          "Levels/Level02/Transform.activeSelf",
                          "Levels/Level03/Transform.activeSelf",
                          "Levels/Level20/Transform.activeSelf",
                          "SoundManager/SoundManager.lastAppliedMusicTarget01",
                          "Player/PlayerController.gameCoins",
                          "Canvas/HUD/CoinPanel/CoinText/Text.text",
                          "Canvas/FailScreen/Card/RunCoins/RunCoinsText/Text.text",
                          "Canvas/CompletedScreen/Card/Balance/BalanceText/Text.text",
                          "Canvas/CompletedScreen/Card/RunCoins/CollectedText/Text.text",
                          "Canvas/CompletedScreen/Card/NextLevelPays/PaysText/Text.text",
                          "Canvas/CompletedScreen/Card/DoublePays/PaysText/Text.text",
                          "Canvas/CompletedScreen/Card/MenuPays/PaysText/Text.text",
                          "MenuCanvas/LevelPanel/Transform.activeSelf",
                          "MenuCanvas/TitleView/Transform.activeSelf",
                          "Player/PlayerController.canStart",
                          "LoadingCanvas/LoadingPanel/CanvasGroup.alpha",
                          "Canvas/HUD/AttemptText/Text.text",
                          "Canvas/HUD/AttemptText/Transform.activeSelf",
                          "Canvas/FailScreen/Card/AttemptText/Text.text",
                          "Canvas/HUD/FirstFlightHint/Transform.activeSelf",
                          "Canvas/HUD/FirstFlightHint/HoldLabel/Transform.activeSelf",
                          "Canvas/HUD/FirstFlightHint/ReleaseLabel/Transform.activeSelf",
                          "Player/PlayerController.currentScore",
                          "Canvas/HUD/PauseButton/Transform.localScale",
                          "Canvas/HUD/ComboGlow/CanvasGroup.alpha",
                          "RingBurstFx/Transform.activeSelf",
                          "RingBurstFx/Transform.position",
                          "Main Camera/Transform.position",
                          "Canvas/HUD/CoinPanel/CoinText/Transform.localScale",
                          "Canvas/PauseMenu/Card/Transform.localScale",
                          "Canvas/PauseMenu/Card/CanvasGroup.alpha",
                          "Player/PlayerController.comboActive"};

struct Frame {
  int frame = 0;
  float time = 0;
  float timeScale = 0;
  std::string scene;
  nlohmann::json watch;
  const nlohmann::json& operator[](const std::string& path) const { return watch.at(path); }
  bool Shown(const std::string& panel) const { return watch.at("Canvas/" + panel + "/Transform.activeSelf") == true; }
  float X() const { return watch.at("Player/Transform.position")[0].get<float>(); }
};

struct LogLine {
  int frame;
  std::string level, text;
};

struct SceneRun {
  std::vector<Frame> frames;
  std::vector<LogLine> logs;
  int exitCode = -1;
  // Frame of the first log line with this text, or -1.
  int LogFrame(const std::string& text, int from = 0) const {
    for (auto& l : logs)
      if (l.frame >= from && l.text == text) return l.frame;
    return -1;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (auto& l : logs) n += l.text == text;
    return n;
  }
  // First frame at or after `from` where the watched path has the value, or -1.
  int First(const std::string& path, const nlohmann::json& value, int from = 0) const {
    for (auto& f : frames)
      if (f.frame >= from && f.watch.at(path) == value) return f.frame;
    return -1;
  }
  int FirstPanel(const std::string& panel, int from = 0) const {
    return First("Canvas/" + panel + "/Transform.activeSelf", true, from);
  }
  const Frame& At(int frame) const { return frames.at(static_cast<size_t>(frame)); }
  // The first frame run in the named scene, or -1.
  int FirstScene(const std::string& name) const {
    for (const Frame& f : frames)
      if (f.scene == name) return f.frame;
    return -1;
  }
};

class LevelScene : public HeadlessGameTest {
 protected:
  LevelScene() : HeadlessGameTest("level_scene") {}

  app::Options Base(const std::string& script, int frames) {
    app::Options o = HeadlessOptions("_Level_1-10", script, frames);
    for (const char* w : kWatches) o.watches.push_back(w);
    return o;
  }

  SceneRun Play(const app::Options& o) {
    SceneRun run;
    run.exitCode = RunAndRead(
        o,
        [&](const nlohmann::json& j) {
          run.frames.push_back({j["frame"].get<int>(), j["time"].get<float>(), j["timeScale"].get<float>(),
                                j["scene"].get<std::string>(), j["watch"]});
        },
        [&](const nlohmann::json& j) {
          run.logs.push_back({j["frame"].get<int>(), j["level"].get<std::string>(), j["log"].get<std::string>()});
        });
    return run;
  }
  SceneRun Play(const std::string& script, int frames) { return Play(Base(script, frames)); }

  static void AddPref(app::Options& o, const char* key, int value) { AddIntPref(o, key, value); }
};

TEST_F(LevelScene, ADeathOffersARevivalThatRunsOutIntoTheFailScreen) {
  SceneRun run = Play(CourseScript(kHoldFrom) + At(kDeathFrame + 327, "down R") + At(kDeathFrame + 328, "up R"),
                      kDeathFrame + 627);
  ASSERT_EQ(run.exitCode, 0);
  int died = run.First("Player/PlayerController.isDead", true);
  ASSERT_EQ(died, kDeathFrame);
  EXPECT_GE(run.At(died)["Canvas/HUD/ProgressBarContainer/ProgressText/Text.text"].get<std::string>().size(), 4u);

  // Half a second of game time later the offer opens with its countdown (after the
  // crash's 60 ms hit-stop, in which the world's time stands still, and the game
  // state's watch, which looks every 0.1 s).
  int offer = run.FirstPanel("RevivalPanel");
  EXPECT_GE(offer, died + 33);
  EXPECT_LE(offer, died + 40);
  EXPECT_EQ(run.At(offer)["GameManager/GameManager.isRevivalActive"], true);
  EXPECT_EQ(run.At(offer)["Canvas/RevivalPanel/Card/Chances/ChancesText/Text.text"], "∞");
  EXPECT_EQ(run.At(offer + 1)["Canvas/HUD/PauseButton/Transform.activeSelf"], false);
  const std::string digits = "Canvas/RevivalPanel/Card/Countdown/Digits/";
  int three = run.First(digits + "Three/Transform.activeSelf", true, offer);
  int two = run.First(digits + "Two/Transform.activeSelf", true, offer);
  int one = run.First(digits + "One/Transform.activeSelf", true, offer);
  EXPECT_EQ(three, offer);
  EXPECT_NEAR(two, offer + 60, 2);
  EXPECT_NEAR(one, offer + 120, 2);
  EXPECT_EQ(run.At(two)[digits + "Three/Transform.activeSelf"], false);
  // Three ticks and the end sound.
  int ticks = 0;
  for (auto& l : run.logs) ticks += l.text == "[RingSfx] Playing: CountdownTick - countdown_tick";
  EXPECT_EQ(ticks, 3);

  // The countdown runs out: the fail screen, frozen, with its figures.
  int fail = run.FirstPanel("FailScreen");
  EXPECT_NEAR(fail, offer + 180, 2);
  EXPECT_EQ(run.LogFrame("xxxxxx2222"), fail);
  EXPECT_GE(run.LogFrame("[RingSfx] Playing: CountdownEnd - countdown_end"), fail - 1);
  const Frame& failed = run.At(fail);
  EXPECT_EQ(failed.timeScale, 0.0f);
  // The offer's card closes under it (0.18 s of real time), then its panel is off.
  EXPECT_LE(run.First("Canvas/RevivalPanel/Transform.activeSelf", false, fail), fail + 12);
  EXPECT_EQ(failed["GameManager/GameManager.isGameOver"], true);
  float progress = failed["GameManager/GameManager.currentProgress"].get<float>();
  EXPECT_NEAR(progress, 51.5f, 2.0f);  // the craft left the course just after half-way
  EXPECT_EQ(failed["Canvas/FailScreen/Card/Progress/PercentText/Text.text"],
            "%" + std::to_string(static_cast<int>(std::nearbyint(progress))));
  // The fail screen's own bar shows the best, which is this run's.
  EXPECT_EQ(failed["Canvas/FailScreen/Card/Best/BestText/Text.text"],
            failed["Canvas/FailScreen/Card/Progress/PercentText/Text.text"]);
  EXPECT_NEAR(Prefs::GetFloat(keys::LevelProgress(0), -1), progress, 0.11f);
  const int coins = failed["Player/PlayerController.gameCoins"].get<int>();
  EXPECT_GT(coins, 0);
  EXPECT_EQ(failed["Canvas/FailScreen/Card/RunCoins/RunCoinsText/Text.text"], std::to_string(coins));
  // Banked as collected; the death banks nothing more.
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), coins);
  EXPECT_LE(Prefs::GetFloat(keys::LevelProgress(0), -1), 99.9f);
  // R restarts: the craft is set up again in a fresh scene.
  EXPECT_EQ(run.Count("xxxxxx7777"), 2);
  EXPECT_FALSE(run.frames.back().Shown("FailScreen"));
  EXPECT_EQ(run.frames.back()["Player/PlayerController.isDead"], false);
}

TEST_F(LevelScene, ACrashIsFeltHitStopLowImpactAndRumbleBesideTheShake) {
  SceneRun run = Play(CourseScript(kHoldFrom), kDeathFrame + 20);
  ASSERT_EQ(run.exitCode, 0);
  const int died = run.First("Player/PlayerController.isDead", true);
  ASSERT_EQ(died, kDeathFrame);
  EXPECT_EQ(run.LogFrame("[Feel] hit-stop 60 ms"), died);
  EXPECT_EQ(run.LogFrame("[Feel] rumble 0.8 for 300 ms"), died);
  EXPECT_EQ(run.LogFrame("[RingSfx] Playing: Explode - explosion"), died);
  EXPECT_EQ(run.LogFrame("[RingSfx] Playing: Impact - impact_low"), died);
  // The next 60 ms of real time (three whole frames and part of a fourth) give the
  // world no time, while the run's time scale stays 1.
  for (int f = died + 1; f <= died + 3; ++f) {
    EXPECT_FLOAT_EQ(run.At(f).time, run.At(died).time) << f;
    EXPECT_EQ(run.At(f).timeScale, 1.0f) << f;
  }
  EXPECT_NEAR(run.At(died + 4).time - run.At(died).time, 4.0f / 60.0f - 0.06f, 1e-4f);
  EXPECT_NEAR(run.At(died + 5).time - run.At(died + 4).time, 1.0f / 60.0f, 1e-4f);
}

TEST_F(LevelScene, ARevivalPutsTheCraftAtTheCheckpointFrozenUntilTheNextInput) {
  const int click = kDeathFrame + 80;
  const int tap = kDeathFrame + 187;
  std::string script = CourseScript(kHoldFrom, kDeathFrame + 127) + std::to_string(click) + " click " +
                       std::to_string(kReviveX) + " " + std::to_string(kReviveY) + "\n" +
                       At(kDeathFrame + 147, "focus-lost") + At(tap, "down Space") + At(tap + 2, "up Space") +
                       LevelFlight(tap + 92, kDeathFrame + 427);  // on from the checkpoint, clear of the floor
  SceneRun run = Play(script, kDeathFrame + 427);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.First("Player/PlayerController.isDead", true), kDeathFrame);
  // The rewarded advertisement of the headless package completes at once.
  int revived = run.First("Player/PlayerController.isDead", false, kDeathFrame);
  EXPECT_EQ(revived, click + 1);  // a click acts on its release
  EXPECT_GE(run.LogFrame("Showing rewarded ad."), click);
  const Frame& r = run.At(revived);
  EXPECT_LE(run.First("Canvas/RevivalPanel/Transform.activeSelf", false, revived), revived + 12);  // it closes
  EXPECT_FALSE(r.Shown("FailScreen"));
  EXPECT_EQ(r["GameManager/GameManager.revivalUsageCount"], 1);
  EXPECT_EQ(r["GameManager/GameManager.isRevivalActive"], false);
  // Back at the stored checkpoint (x and y; z is always 0). Flying on passes the
  // checkpoint volume again, which stores nearly the same place once more.
  float cx = Prefs::GetFloat(keys::kCheckpointX, -1), cy = Prefs::GetFloat(keys::kCheckpointY, -1);
  EXPECT_NEAR(cx, 66.5f, 1.0f);  // the first checkpoint, 15 s into the level
  EXPECT_NEAR(r["Player/Transform.position"][0].get<float>(), cx, 0.05f);
  EXPECT_NEAR(r["Player/Transform.position"][1].get<float>(), cy, 0.05f);
  EXPECT_EQ(r["Player/Transform.position"][2].get<float>(), 0.0f);
  EXPECT_EQ(r["Player/PlayerController.hasCheckpoint"], true);
  // Frozen: the reward's time scale 1 did not undo the revival's 0, and nothing moves.
  for (int f = revived; f < tap; ++f) {
    ASSERT_EQ(run.At(f).timeScale, 0.0f) << f;
    ASSERT_EQ(run.At(f)["Player/Transform.position"], r["Player/Transform.position"]) << f;
    ASSERT_EQ(run.At(f)["Player/PlayerController.gameStarted"], false) << f;
  }
  // The start hint shows again while the craft waits, until it starts.
  EXPECT_EQ(run.At(kDeathFrame + 20)["Canvas/HUD/StartHint/Transform.activeSelf"], false);
  // A focus loss does not pause a craft waiting after its revival.
  EXPECT_EQ(run.Count("xxxxxx4444"), 0);
  EXPECT_FALSE(run.At(kDeathFrame + 167).Shown("PauseMenu"));
  // The next input starts the craft after its start delay; it flies on from the checkpoint.
  int flying = run.First("Player/PlayerController.gameStarted", true, revived);
  EXPECT_NEAR(flying, tap + 90, 2);
  EXPECT_EQ(run.At(flying).timeScale, 1.0f);
  for (int f = revived; f < flying; ++f) ASSERT_EQ(run.At(f)["Canvas/HUD/StartHint/Transform.activeSelf"], true) << f;
  EXPECT_EQ(run.At(flying)["Canvas/HUD/StartHint/Transform.activeSelf"], false);
  EXPECT_GE(run.LogFrame("WaitForInputAfterRevival", revived), flying);
  EXPECT_GT(run.frames.back().X(), cx + 3.0f);
  EXPECT_EQ(run.frames.back()["Canvas/HUD/PauseButton/Transform.activeSelf"], true);
  // Flying on after a revival is the same attempt.
  EXPECT_EQ(Prefs::GetInt(keys::LevelAttempts(0), 0), 1);
}

TEST_F(LevelScene, SpaceTakesTheOfferAndARewardThatIsNotReadyStillRevives) {
  const int press = kDeathFrame + 77;
  app::Options o = Base(CourseScript(kHoldFrom, kDeathFrame + 47) + At(press, "down Space") + At(press + 1, "up Space"),
                        kDeathFrame + 127);
  o.ads = "scripted:not-ready";
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.LogFrame("Rewarded ad is not ready yet."), press);
  EXPECT_EQ(run.First("Player/PlayerController.isDead", false, kDeathFrame), press);
  EXPECT_EQ(run.At(press + 10).timeScale, 0.0f);
  EXPECT_EQ(run.At(press + 10)["GameManager/GameManager.revivalUsageCount"], 1);
}

TEST_F(LevelScene, SpaceTakesTheOfferOnlyWhenPressedAfterThePanelShowedForAMoment) {
  // A tap of Space just after the panel opens is a tap to fly, not a revival.
  const int early = kDeathFrame + 40, late = kDeathFrame + 70;
  app::Options o = Base(CourseScript(kHoldFrom, kDeathFrame + 20) + At(early, "down Space") + At(early + 1, "up Space") +
                            At(late, "down Space") + At(late + 1, "up Space"),
                        kDeathFrame + 100);
  o.ads = "none";  // nothing is ever ready: a revival taken is granted at once
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  const int offer = run.FirstPanel("RevivalPanel");
  ASSERT_GT(offer, kDeathFrame);
  ASSERT_LT(early - offer, 18);  // within 0.3 s of the panel showing
  EXPECT_TRUE(run.At(early + 2).Shown("RevivalPanel"));
  EXPECT_EQ(run.At(early + 2)["Player/PlayerController.isDead"], true);
  EXPECT_EQ(run.Count("Rewarded ad is not ready yet."), 1);
  EXPECT_EQ(run.LogFrame("Rewarded ad is not ready yet."), late);
  EXPECT_EQ(run.First("Player/PlayerController.isDead", false, kDeathFrame), late);
}

TEST_F(LevelScene, TheOffersCountdownWaitsWhileTheWindowIsAway) {
  // Away a second and a bit into the offer (the digit 2 showing), back five seconds later.
  const int away = kDeathFrame + 100, back = away + 300;
  SceneRun run = Play(CourseScript(kHoldFrom, kDeathFrame + 20) + At(away, "focus-lost") + At(back, "focus-gained"),
                      back + 200);
  ASSERT_EQ(run.exitCode, 0);
  const int offer = run.FirstPanel("RevivalPanel");
  ASSERT_GT(offer, kDeathFrame);
  EXPECT_TRUE(run.At(back - 1).Shown("RevivalPanel"));
  EXPECT_FALSE(run.At(back - 1).Shown("FailScreen"));
  EXPECT_EQ(run.At(back - 1)["Canvas/RevivalPanel/Card/Countdown/Digits/Two/Transform.activeSelf"], true);
  // The three seconds are spent with the window in front: the fail screen comes that much later.
  EXPECT_NEAR(run.FirstPanel("FailScreen"), offer + 180 + (back - away), 2);
}

TEST_F(LevelScene, TheCompletedScreensFreezeWaitsWhileTheWindowIsAway) {
  constexpr int kCompleted = 2621;  // the course's finish opens the completed screen here
  const int away = kCompleted + 60, back = away + 240;
  SceneRun run = Play(CourseScript() + At(away, "focus-lost") + At(back, "focus-gained"), back + 300);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.FirstPanel("CompletedScreen"), kCompleted);
  EXPECT_EQ(run.At(back - 1).timeScale, 1.0f);  // the glide plays on under the screen
  EXPECT_NEAR(run.LogFrame("xxxxxx3333"), kCompleted + 180 + (back - away), 1);
}

TEST_F(LevelScene, ARewardedAdvertisementClosedEarlyLetsTheCountdownRunOn) {
  const int click = kDeathFrame + 77;
  app::Options o = Base(CourseScript(kHoldFrom) + At(click, "click 640 542"), kDeathFrame + 247);
  o.ads = "scripted:fail";
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_GE(run.LogFrame("Rewarded ad completed. Reward the user."), click + 1);
  EXPECT_EQ(run.First("Player/PlayerController.isDead", false, kDeathFrame), -1);
  EXPECT_GT(run.FirstPanel("FailScreen"), click + 1);
}

TEST_F(LevelScene, TheFinishCompletesTheLevelAndUnlocksTheNext) {
  const int enter = 3000;  // after the completed screen's freeze
  app::Options o = Base(CourseScript() + At(enter, "down Return") + At(enter + 1, "up Return"), enter + 300);
  AddPref(o, keys::kCoin, 100);
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  int finished = run.First("Player/PlayerController.hasFinished", true);
  ASSERT_GT(finished, 0);
  int completed = run.FirstPanel("CompletedScreen");
  EXPECT_GE(completed, finished);
  EXPECT_LE(completed, finished + 7);  // the next pass of the 0.1 s watch
  const Frame& c = run.At(completed);
  EXPECT_EQ(c["GameManager/GameManager.currentProgress"], 100);
  EXPECT_EQ(c["GameManager/GameManager.bestProgress"], 100);
  EXPECT_EQ(c["GameManager/GameManager.isGameOver"], true);
  EXPECT_EQ(c["Canvas/HUD/ProgressBarContainer/ProgressText/Text.text"], "100.0%");
  // The run's coins, and the balance that already holds them.
  const int coins = c["Player/PlayerController.gameCoins"].get<int>();
  EXPECT_GT(coins, 20);
  EXPECT_EQ(c["Canvas/CompletedScreen/Card/RunCoins/CollectedText/Text.text"], std::to_string(coins));
  EXPECT_EQ(c["Canvas/CompletedScreen/Card/Balance/BalanceText/Text.text"], std::to_string(100 + coins));
  EXPECT_EQ(c["Canvas/HUD/CoinPanel/CoinText/Text.text"], std::to_string(100 + coins));
  EXPECT_EQ(run.At(completed + 1)["Canvas/HUD/PauseButton/Transform.activeSelf"], false);
  // The music comes back up from the in-flight limit.
  EXPECT_FLOAT_EQ(c["SoundManager/SoundManager.lastAppliedMusicTarget01"].get<float>(), 0.8f);
  // The glide plays on under the screen for three real seconds, then the game freezes.
  EXPECT_EQ(run.At(completed + 60).timeScale, 1.0f);
  int frozen = run.LogFrame("xxxxxx3333");
  EXPECT_NEAR(frozen, completed + 180, 1);
  EXPECT_EQ(run.At(frozen).timeScale, 0.0f);
  EXPECT_GT(run.At(frozen).X(), run.At(completed).X() + 10.0f);
  // Stored, unlocked, and Enter goes on to the menu, which opens its level panel once.
  EXPECT_EQ(Prefs::GetFloat(keys::LevelProgress(0), 0), 100.0f);
  EXPECT_TRUE(progress::IsLevelUnlocked(1));
  EXPECT_FALSE(progress::IsLevelUnlocked(2));
  int menu = run.FirstScene("MainMenu");
  ASSERT_GT(menu, 1300);
  EXPECT_EQ(run.At(menu + 1)["MenuCanvas/LevelPanel/Transform.activeSelf"], true);
  EXPECT_EQ(run.At(menu + 1)["MenuCanvas/TitleView/Transform.activeSelf"], false);
  EXPECT_FALSE(Prefs::HasKey(keys::kReturnFromGame));  // the menu used the hand-off and deleted it
  EXPECT_FALSE(Prefs::HasKey(keys::kOpenPanelMode));
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 100 + 2 * coins);  // banked once more on the way out
  EXPECT_EQ(run.Count("xxxxxx7777"), 1);
}

TEST_F(LevelScene, TheDoubleRewardBanksTheRunsCoinsTwiceMoreAfterTheRewardedAdvertisement) {
  // The double-reward button sits 488 below the top of the completed card.
  const int click = 3000;  // on the completed screen, after its freeze
  app::Options o = Base(CourseScript() + At(click, "click 640 508"), click + 10);
  AddPref(o, keys::kCoin, 100);
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_GT(run.FirstPanel("CompletedScreen"), 0);
  const int coins = run.At(click)["Player/PlayerController.gameCoins"].get<int>();
  EXPECT_EQ(run.LogFrame("Showing rewarded ad."), click + 1);
  EXPECT_EQ(run.LogFrame("Showing interstitial ad."), -1);  // none on this path
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 100 + 3 * coins);
  EXPECT_EQ(Prefs::GetInt(keys::kReturnFromGame, 0), 1);
}

TEST_F(LevelScene, CrashesAndRevivalsBankNoCoinASecondTime) {
  // Coins on the course, a crash into the ceiling, a revival (no advertisement is
  // ever ready: granted at once), a start from the checkpoint and a second crash.
  const int revive1 = kDeathFrame + 77, tap = kDeathFrame + 187;
  std::string script = CourseScript(kHoldFrom, kDeathFrame + 47) + At(revive1, "down Space") +
                       At(revive1 + 1, "up Space") + At(tap, "down Space") + At(tap + 2, "up Space") +
                       At(tap + 100, "down Space");  // climbs into the ceiling again
  app::Options o = Base(script, tap + 400);
  o.ads = "none";
  AddPref(o, keys::kCoin, 100);
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  int deaths = 0;
  bool dead = false;
  for (const Frame& f : run.frames) {
    const bool d = f["Player/PlayerController.isDead"] == true;
    deaths += d && !dead;
    dead = d;
  }
  ASSERT_EQ(deaths, 2);
  const int coins = run.frames.back()["Player/PlayerController.gameCoins"].get<int>();
  ASSERT_GT(coins, 0);
  // The balance holds each coin once, whatever the crashes: in the store and on screen.
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 100 + coins);
  EXPECT_EQ(run.frames.back()["Canvas/HUD/CoinPanel/CoinText/Text.text"], std::to_string(100 + coins));
  for (const LogLine& l : run.logs)
    if (l.text.rfind("Coin:xxxxxxxx ", 0) == 0) EXPECT_LE(std::stoi(l.text.substr(14)), 100 + coins) << l.frame;
}

constexpr int kOnCompleted = 3000;  // on the completed screen, after its freeze

struct ButtonCase {
  const char* name;
  std::string press;
  const char* pays;  // the figure beside the button
  bool levelPanel;   // the menu opens its level panel
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class CompletedScreenButton : public LevelScene, public testing::WithParamInterface<ButtonCase> {};

TEST_P(CompletedScreenButton, SaysWhatItAddsToTheBalanceShown) {
  const ButtonCase& c = GetParam();
  app::Options o = Base(CourseScript() + c.press, kOnCompleted + 300);
  AddPref(o, keys::kCoin, 100);
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_GT(run.FirstPanel("CompletedScreen"), 0);
  const Frame& shown = run.At(kOnCompleted - 1);
  const int coins = shown["Player/PlayerController.gameCoins"].get<int>();
  ASSERT_GT(coins, 20);
  const std::string card = "Canvas/CompletedScreen/Card/";
  const int balance = std::stoi(shown[card + "Balance/BalanceText/Text.text"].get<std::string>());
  EXPECT_EQ(balance, 100 + coins);  // every coin banked at pickup
  EXPECT_EQ(shown[card + "NextLevelPays/PaysText/Text.text"], "+" + std::to_string(coins));
  EXPECT_EQ(shown[card + "DoublePays/PaysText/Text.text"], "+" + std::to_string(2 * coins));
  EXPECT_EQ(shown[card + "MenuPays/PaysText/Text.text"], "+0");
  const std::string pays = shown[card + c.pays + "/PaysText/Text.text"].get<std::string>();
  // What the player read is what the menu then holds.
  const int menu = run.FirstScene("MainMenu");
  ASSERT_GT(menu, kOnCompleted);
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), balance + std::stoi(pays.substr(1)));
  EXPECT_EQ(run.At(menu + 1)["MenuCanvas/LevelPanel/Transform.activeSelf"], c.levelPanel);
}

INSTANTIATE_TEST_SUITE_P(
    LevelScene, CompletedScreenButton,
    testing::Values(ButtonCase{"NextLevelWithEnter", At(kOnCompleted, "down Return") + At(kOnCompleted + 1, "up Return"),
                               "NextLevelPays", true},
                    // The double-reward button's centre, left of its figure.
                    ButtonCase{"DoubleReward", At(kOnCompleted, "click 576 508"), "DoublePays", true},
                    ButtonCase{"MainMenuWithM", At(kOnCompleted, "down M") + At(kOnCompleted + 1, "up M"), "MenuPays",
                               false}),
    [](const testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.name); });

struct LeavingCase {
  const char* name;
  std::string script;
  int frames;
  bool menu;        // the main menu was loaded
  bool levelPanel;  // ...and opened its level panel
  bool banked;      // the run's coins were banked once more
};

void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.name; }

class FirstWayOut : public LevelScene, public testing::WithParamInterface<LeavingCase> {};

TEST_P(FirstWayOut, WinsAndALaterKeyDoesNothing) {
  const LeavingCase& c = GetParam();
  app::Options o = Base(c.script, c.frames);
  AddPref(o, keys::kCoin, 100);
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.Count("Showing interstitial ad."), 1);
  const int menu = run.FirstScene("MainMenu");
  EXPECT_EQ(menu >= 0, c.menu);
  if (menu >= 0) EXPECT_EQ(run.At(menu + 1)["MenuCanvas/LevelPanel/Transform.activeSelf"], c.levelPanel);
  if (!c.menu) EXPECT_EQ(run.Count("xxxxxx7777"), 2);  // the level was started again
  int coins = 0;
  for (const Frame& f : run.frames)
    if (f.scene == "_Level_1-10") coins = std::max(coins, f["Player/PlayerController.gameCoins"].get<int>());
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 100 + (c.banked ? 2 : 1) * coins);
}

const std::string kPauseAt200 = "5 down Space\n7 up Space\n200 down P\n201 up P\n";

INSTANTIATE_TEST_SUITE_P(
    LevelScene, FirstWayOut,
    testing::Values(
        // The menu first: the next-level key half a second later neither banks nor opens the level panel.
        LeavingCase{"MenuThenNextLevel",
                    CourseScript() + At(kOnCompleted, "down M") + At(kOnCompleted + 1, "up M") +
                        At(kOnCompleted + 30, "down N") + At(kOnCompleted + 31, "up N"),
                    kOnCompleted + 300, true, false, false},
        LeavingCase{"NextLevelThenMenu",
                    CourseScript() + At(kOnCompleted, "down N") + At(kOnCompleted + 1, "up N") +
                        At(kOnCompleted + 30, "down M") + At(kOnCompleted + 31, "up M"),
                    kOnCompleted + 300, true, true, true},
        // A restart from the pause menu: the menu key after it does not leave for the menu.
        LeavingCase{"RestartThenMenu", kPauseAt200 + "230 down R\n231 up R\n260 down M\n261 up M\n", 560, false, false,
                    false}),
    [](const testing::TestParamInfo<LeavingCase>& i) { return std::string(i.param.name); });

TEST_F(LevelScene, EscapeAndPPauseAndResumeWithTheMusic) {
  std::string script = "5 down Space\n7 up Space\n" + LevelFlight(100, 420) +  // the floor is near: fly level
                       "50 down Escape\n51 up Escape\n"         // waiting for the start: nothing
                       "200 down Escape\n201 up Escape\n"       // flying: pause
                       "260 down P\n261 up P\n"                 // resume
                       "300 focus-lost\n"                       // switched away: pause
                       "360 down Escape\n361 up Escape\n";      // resume
  SceneRun run = Play(script, 420);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.At(55).Shown("PauseMenu"));
  EXPECT_EQ(run.At(199).timeScale, 1.0f);
  EXPECT_EQ(run.At(199)["Canvas/HUD/PauseButton/Transform.activeSelf"], true);
  const Frame& paused = run.At(200);
  EXPECT_TRUE(paused.Shown("PauseMenu"));
  EXPECT_EQ(paused.timeScale, 0.0f);
  EXPECT_FLOAT_EQ(paused["SoundManager/SoundManager.lastAppliedMusicTarget01"].get<float>(), 0.0f);
  EXPECT_EQ(paused["Canvas/HUD/PauseButton/Transform.activeSelf"], false);
  EXPECT_EQ(paused["Canvas/PauseMenu/Card/LevelText/Text.text"], "LEVEL 1");
  EXPECT_EQ(run.LogFrame("xxxxxx4444"), 200);
  // Nothing moves while paused.
  EXPECT_EQ(run.At(259)["Player/Transform.position"], paused["Player/Transform.position"]);
  // Resumed: the game runs on at once while the menu closes (0.18 s of real time).
  const Frame& resumed = run.At(260);
  EXPECT_EQ(resumed.timeScale, 1.0f);
  EXPECT_LE(run.First("Canvas/PauseMenu/Transform.activeSelf", false, 260), 272);
  EXPECT_FLOAT_EQ(resumed["SoundManager/SoundManager.lastAppliedMusicTarget01"].get<float>(), 0.1f);
  EXPECT_TRUE(run.At(300).Shown("PauseMenu"));
  EXPECT_EQ(run.At(300).timeScale, 0.0f);
  EXPECT_EQ(run.LogFrame("[GameManager] Window lost focus: pausing"), 300);
  EXPECT_FALSE(run.At(372).Shown("PauseMenu"));
  EXPECT_EQ(run.At(360).timeScale, 1.0f);
  EXPECT_EQ(run.Count("xxxxxx4444"), 2);
}

TEST_F(LevelScene, ThePauseMenuLeavesForTheMenuTitleView) {
  SceneRun run = Play("5 down Space\n7 up Space\n200 down P\n201 up P\n230 down M\n231 up M\n", 560);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.At(220).Shown("PauseMenu"));
  EXPECT_GE(run.LogFrame("Showing interstitial ad."), 230);
  int menu = run.FirstScene("MainMenu");
  ASSERT_GT(menu, 231);
  EXPECT_EQ(run.At(menu + 1)["MenuCanvas/TitleView/Transform.activeSelf"], true);
  EXPECT_EQ(run.At(menu + 1)["MenuCanvas/LevelPanel/Transform.activeSelf"], false);
  EXPECT_EQ(run.Count("The main menu scene \"MainMenu\" is not in the build list: reloading this scene instead"), 0);
}

// The first flight teaches the one input by the craft: "hold to climb" until the
// player holds, "let go to dive" while they do, gone once they have done both and
// passed the first ring; never once a level has been finished.
TEST_F(LevelScene, TheFirstFlightHintTeachesHoldAndLetGoUntilTheFirstRing) {
  const std::string hint = "Canvas/HUD/FirstFlightHint/";
  SceneRun run = Play(CourseScript(), 900);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.At(2)[hint + "Transform.activeSelf"], true);
  EXPECT_EQ(run.At(2)[hint + "HoldLabel/Transform.activeSelf"], true);
  EXPECT_EQ(run.At(2)[hint + "ReleaseLabel/Transform.activeSelf"], false);
  const int flying = run.First("Player/PlayerController.gameStarted", true);
  ASSERT_GT(flying, 0);
  // The course's first hold after the start: the label turns to letting go, and back.
  const int release = run.First(hint + "ReleaseLabel/Transform.activeSelf", true, flying);
  ASSERT_GT(release, flying);
  EXPECT_EQ(run.At(release)[hint + "HoldLabel/Transform.activeSelf"], false);
  EXPECT_GT(run.First(hint + "HoldLabel/Transform.activeSelf", true, release), release);
  // Still there until the first ring is passed, gone from then on.
  const int ring = run.First("Player/PlayerController.currentScore", 1);
  ASSERT_GT(ring, release);
  EXPECT_EQ(run.At(ring - 1)[hint + "Transform.activeSelf"], true);
  EXPECT_EQ(run.First(hint + "Transform.activeSelf", false, flying), ring);
  EXPECT_EQ(run.First(hint + "Transform.activeSelf", true, ring), -1);
  EXPECT_EQ(run.LogFrame("[FirstFlightHint] learned: held, let go and passed the first ring"), ring);

  // A level finished: never shown.
  app::Options o = Base(CourseScript(), 200);
  o.prefs.push_back({"LevelProgress_0", false, 0, 100.0f});
  SceneRun done = Play(o);
  ASSERT_EQ(done.exitCode, 0);
  EXPECT_EQ(done.First(hint + "Transform.activeSelf", true), -1);
  EXPECT_EQ(done.LogFrame("[FirstFlightHint] shown: no level finished yet"), -1);
}

// Every event is felt: a ring bursts and kicks the view, the combo's start lights the
// screen's edges, a coin punches the counter, a button press sounds and punches the
// button, and a panel pops in.
TEST_F(LevelScene, RingsCoinsTheComboAndButtonsAreFelt) {
  // Let go before the end: the next run in this process starts with no key held.
  SceneRun run = Play(CourseScript() + At(719, "up Space"), 720);
  ASSERT_EQ(run.exitCode, 0);
  const int ring = run.First("Player/PlayerController.currentScore", 1);
  ASSERT_GT(ring, 0);
  EXPECT_EQ(run.At(ring)["RingBurstFx/Transform.activeSelf"], true);
  EXPECT_NEAR(run.At(ring)["RingBurstFx/Transform.position"][0].get<float>(), run.At(ring).X(), 1.0f);
  auto camZ = [&](int f) { return run.At(f)["Main Camera/Transform.position"][2].get<float>(); };
  EXPECT_NEAR(camZ(ring) - camZ(ring - 1), 0.35f, 0.05f);
  EXPECT_NEAR(camZ(ring + 40), camZ(ring - 1), 0.01f);
  const int combo = run.First("Player/PlayerController.comboActive", true);
  ASSERT_GT(combo, ring);
  EXPECT_EQ(run.LogFrame("[Feel] combo edge glow"), combo);
  EXPECT_EQ(run.Count("[Feel] combo edge glow"), 1);
  EXPECT_EQ(run.At(combo - 1)["Canvas/HUD/ComboGlow/CanvasGroup.alpha"], 0);
  EXPECT_GT(run.At(combo + 8)["Canvas/HUD/ComboGlow/CanvasGroup.alpha"].get<float>(), 0.9f);
  EXPECT_EQ(run.At(combo + 60)["Canvas/HUD/ComboGlow/CanvasGroup.alpha"], 0);
  // The counter punches when the balance it shows changes (in a combo that is a
  // moment after the coin).
  int taken = -1, coin = -1;
  for (const Frame& f : run.frames) {
    if (taken < 0 && f["Player/PlayerController.gameCoins"].get<int>() > 0) taken = f.frame;
    if (taken > 0 && coin < 0 &&
        f["Canvas/HUD/CoinPanel/CoinText/Text.text"] != run.At(f.frame - 1)["Canvas/HUD/CoinPanel/CoinText/Text.text"])
      coin = f.frame;
  }
  ASSERT_GT(taken, 0);
  ASSERT_GE(coin, taken);
  const nlohmann::json rest = nlohmann::json::array({1, 1, 1});
  EXPECT_EQ(run.At(coin - 1)["Canvas/HUD/CoinPanel/CoinText/Transform.localScale"], rest);
  EXPECT_NE(run.At(coin + 3)["Canvas/HUD/CoinPanel/CoinText/Transform.localScale"], rest);
  EXPECT_EQ(run.At(coin + 18)["Canvas/HUD/CoinPanel/CoinText/Transform.localScale"], rest);  // 0.3 s

  // The pause button: clicked, it sounds and punches; the pause menu's card pops in.
  // (Clicked in flight, before the craft that was only tapped off meets the floor.)
  SceneRun paused = Play("5 down Space\n7 up Space\n150 click 62 62\n", 210);
  ASSERT_EQ(paused.exitCode, 0);
  ASSERT_TRUE(paused.At(152).Shown("PauseMenu"));
  EXPECT_EQ(paused.At(152)["Player/PlayerController.isDead"], false);
  EXPECT_GE(paused.LogFrame("[RingSfx] Playing: Button - menu_click"), 150);
  EXPECT_NE(paused.At(153)["Canvas/HUD/PauseButton/Transform.localScale"], rest);
  EXPECT_LT(paused.At(152)["Canvas/PauseMenu/Card/Transform.localScale"][0].get<float>(), 0.95f);
  EXPECT_NEAR(paused.At(190)["Canvas/PauseMenu/Card/Transform.localScale"][0].get<float>(), 1.01f, 0.01f);
}

// A panel closes with its animation instead of vanishing: the pause menu's card
// shrinks back while it fades out, in 0.18 s of real time while the game runs on, and
// takes no click meanwhile; then the menu is off. With reduce motion it only fades.
// Paused again while it closes, it opens again.
TEST_F(LevelScene, PanelsCloseWithTheirAnimationAndOnlyFadeWithReduceMotion) {
  const std::string card = "Canvas/PauseMenu/Card/";
  for (bool calm : {false, true}) {
    SCOPED_TRACE(calm ? "reduce motion" : "motion");
    app::Options o =
        Base("5 down Space\n7 up Space\n150 down Escape\n151 up Escape\n200 down Escape\n201 up Escape\n", 230);
    if (calm) AddPref(o, "AssistReduceMotion", 1);
    SceneRun run = Play(o);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.At(199).Shown("PauseMenu"));
    EXPECT_NEAR(run.At(199)[card + "CanvasGroup.alpha"].get<float>(), 1.0f, 1e-3f);
    EXPECT_EQ(run.At(200).timeScale, 1.0f);
    const int off = run.First("Canvas/PauseMenu/Transform.activeSelf", false, 200);
    EXPECT_GE(off, 209);
    EXPECT_LE(off, 212);
    const Frame& closing = run.At(205);
    EXPECT_TRUE(closing.Shown("PauseMenu"));
    const float alpha = closing[card + "CanvasGroup.alpha"].get<float>();
    EXPECT_GT(alpha, 0.05f);
    EXPECT_LT(alpha, 0.95f);
    const float scale = closing[card + "Transform.localScale"][0].get<float>();
    if (calm) EXPECT_NEAR(scale, 1.0f, 0.02f);
    else EXPECT_LT(scale, 0.99f);
  }
  // Paused again while it closes: it opens again and stays.
  SceneRun again = Play(
      "5 down Space\n7 up Space\n150 down Escape\n151 up Escape\n200 down Escape\n201 up Escape\n"
      "204 down Escape\n205 up Escape\n",
      260);
  ASSERT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.First("Canvas/PauseMenu/Transform.activeSelf", false, 200), -1);
  EXPECT_EQ(again.At(259).timeScale, 0.0f);
  EXPECT_NEAR(again.At(259)[card + "CanvasGroup.alpha"].get<float>(), 1.0f, 1e-3f);
}

// Each run of a level is counted when its craft first flies: "ATTEMPT N" shows
// while it waits, for two seconds of flight and on the fail screen, stored per level.
TEST_F(LevelScene, TheAttemptCounterCountsEachRunOfTheLevel) {
  const int restart = kDeathFrame + 327, again = kDeathFrame + 400;
  app::Options o = Base(CourseScript(kHoldFrom, restart - 10) + At(restart, "down R") + At(restart + 1, "up R") +
                            At(again, "down Space") + At(again + 1, "up Space"),
                        again + 300);
  AddPref(o, "LevelAttempts_0", 6);
  AddPref(o, "LevelAttempts_1", 40);
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  const std::string label = "Canvas/HUD/AttemptText/";
  EXPECT_EQ(run.At(3)[label + "Text.text"], "ATTEMPT 7");
  EXPECT_EQ(run.At(3)[label + "Transform.activeSelf"], true);
  const int flying = run.First("Player/PlayerController.gameStarted", true);
  ASSERT_GT(flying, 0);
  EXPECT_EQ(run.At(flying + 100)[label + "Transform.activeSelf"], true);
  EXPECT_EQ(run.At(flying + 125)[label + "Transform.activeSelf"], false);  // two seconds on
  const int fail = run.FirstPanel("FailScreen");
  ASSERT_GT(fail, 0);
  EXPECT_EQ(run.At(fail)["Canvas/FailScreen/Card/AttemptText/Text.text"], "ATTEMPT 7");
  // The restarted level waits with the next attempt; flying counts it.
  const int reloaded = run.LogFrame("xxxxxx7777", restart);
  ASSERT_GT(reloaded, restart);
  EXPECT_EQ(run.At(reloaded + 5)[label + "Text.text"], "ATTEMPT 8");
  EXPECT_EQ(run.At(reloaded + 5)[label + "Transform.activeSelf"], true);
  EXPECT_EQ(Prefs::GetInt(keys::LevelAttempts(0), 0), 8);
  EXPECT_EQ(Prefs::GetInt(keys::LevelAttempts(1), 0), 40);  // another level's count is its own
}

// A restart plays the same scene again behind the overlay's half-second minimum:
// from the press to the fresh craft waiting for its first input with the overlay
// gone takes under a second. Leaving for the menu keeps the four seconds.
TEST_F(LevelScene, ARestartIsBackWaitingForTheFirstInputInUnderASecond) {
  const int death = kDeathFrame + 300;  // the countdown has run out: the fail screen
  struct Case {
    const char* what;
    std::string script;
    int press;
  };
  const Case cases[] = {
      {"pause menu R", "5 down Space\n7 up Space\n200 down P\n201 up P\n230 down R\n231 up R\n", 230},
      // The restart button sits 304 below the top of the 610-high pause card.
      {"pause menu button", "5 down Space\n7 up Space\n200 down P\n201 up P\n230 click 640 359\n", 230},
      {"fail screen Enter", CourseScript(kHoldFrom) + At(death, "down Return") + At(death + 1, "up Return"), death},
  };
  for (const Case& c : cases) {
    SceneRun run = Play(c.script, c.press + 150);
    ASSERT_EQ(run.exitCode, 0) << c.what;
    EXPECT_GE(run.LogFrame("[LoadingManager] LoadSceneRoutine start. scene=_Level_1-10, min=0.5"), c.press) << c.what;
    EXPECT_GE(run.LogFrame("Showing interstitial ad.", c.press), c.press) << c.what;  // still asked for
    // The new scene's craft waits, and the overlay has faded out.
    EXPECT_EQ(run.Count("xxxxxx7777"), 2) << c.what;
    const int done = run.LogFrame("[LoadingManager] LoadSceneRoutine done.", c.press);
    ASSERT_GT(done, c.press) << c.what;
    int ready = -1;
    for (const Frame& f : run.frames)
      if (f.frame >= done && f["Player/PlayerController.canStart"] == true &&
          f["Player/PlayerController.gameStarted"] == false && f["LoadingCanvas/LoadingPanel/CanvasGroup.alpha"] == 0) {
        ready = f.frame;
        break;
      }
    ASSERT_GT(ready, c.press) << c.what;
    EXPECT_LE(ready - c.press, 60) << c.what << ": " << ready - c.press << " frames";
  }
}

TEST_F(LevelScene, LeavingForTheMenuKeepsTheFourSecondOverlay) {
  SceneRun run = Play("5 down Space\n7 up Space\n200 down P\n201 up P\n230 down M\n231 up M\n", 300);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.LogFrame("[LoadingManager] LoadSceneRoutine start. scene=MainMenu, min=4"), 231);
  EXPECT_EQ(run.FirstScene("MainMenu"), -1);  // not yet, 69 frames later
}

TEST_F(LevelScene, ThePauseMenuReloadsTheSceneWhenTheBuildHasNoMenu) {
  // A copy of the content whose build list leaves the menu out.
  fs::path content = dir_ / "content";
  fs::copy(HW_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
  std::ofstream(content / "scenes" / "build.json") << R"({"scenes": ["_Level_1-10", "FlightTest"]})";
  app::Options o = Base("5 down Space\n7 up Space\n200 down P\n201 up P\n230 down M\n231 up M\n", 560);
  o.contentDir = content.string();
  SceneRun run = Play(o);
  ASSERT_EQ(run.exitCode, 0);
  const std::string line = "The main menu scene \"MainMenu\" is not in the build list: reloading this scene instead";
  EXPECT_EQ(run.LogFrame(line), 231);  // one frame after the press
  EXPECT_EQ(run.Count(line), 1);
  EXPECT_EQ(run.At(232)["GameManager/GameManager.isGameOver"], true);
  // The overlay's four seconds later the level starts afresh, waiting for the first input.
  EXPECT_EQ(run.Count("xxxxxx7777"), 2);
  EXPECT_FALSE(run.frames.back().Shown("PauseMenu"));
  EXPECT_EQ(run.frames.back()["Player/PlayerController.gameStarted"], false);
}

TEST_F(LevelScene, LosingFocusBeforeTheStartOrDuringTheOfferDoesNotPause) {
  SceneRun run = Play("20 focus-lost\n" + CourseScript(kHoldFrom) + At(kDeathFrame + 67, "focus-lost") +
                          At(kDeathFrame + 77, "down Escape") + At(kDeathFrame + 78, "up Escape"),
                      kDeathFrame + 127);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.At(25).Shown("PauseMenu"));
  EXPECT_TRUE(run.At(kDeathFrame + 87).Shown("RevivalPanel"));
  EXPECT_FALSE(run.At(kDeathFrame + 87).Shown("PauseMenu"));
  EXPECT_EQ(run.Count("xxxxxx4444"), 0);
}

TEST_F(LevelScene, TheStoredLevelPicksTheLevelAndOutOfRangeIsClamped) {
  struct Case { int stored; int used; const char* active; bool logged; };
  for (const Case& c : std::vector<Case>{{1, 1, "Level02", false}, {57, 19, "Level20", true}, {-3, 0, "Level01", true}}) {
    SCOPED_TRACE(c.stored);
    app::Options o = Base("", 3);
    AddPref(o, keys::kLevelIndex, c.stored);
    SceneRun run = Play(o);
    ASSERT_EQ(run.exitCode, 0);
    const Frame& f = run.frames.back();
    for (const char* level : {"Level01", "Level02", "Level03", "Level20"})
      EXPECT_EQ(f[std::string("Levels/") + level + "/Transform.activeSelf"], std::string(level) == c.active) << level;
    const std::string label = "LEVEL " + std::to_string(c.used + 1);
    EXPECT_EQ(f["Canvas/HUD/LevelText/Text.text"], label);
    EXPECT_EQ(f["Canvas/PauseMenu/Card/LevelText/Text.text"], label);
    EXPECT_EQ(f["GameManager/GameManager.currentLevelIndex"], c.used);
    EXPECT_EQ(Prefs::GetInt(keys::kLevelIndex, -99), c.used);
    const std::string line = "[LevelManager] Stored LevelIndex " + std::to_string(c.stored) +
                             " is outside 0..19: playing level index " + std::to_string(c.used);
    EXPECT_EQ(run.Count(line), c.logged ? 1 : 0);
    Prefs::Use(nullptr);
    fs::remove(dir_ / "prefs.db");
  }
}

}  // namespace
}  // namespace hw::test
