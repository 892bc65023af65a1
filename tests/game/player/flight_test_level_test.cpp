// The FlightTest level flown headless with scripted input: rings, the combo, a
// checkpoint, and either the finish or an obstacle depending on the script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "game/core/pref_keys.h"
#include "game/loading/loading_manager.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"

#include "tests/support/flight_course.h"
#include "tests/support/headless_game.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;

// The course (tests/support/flight_course.h); holdFrom >= 0 climbs into the high block.
std::string CourseScript(int holdFrom = -1) { return FlightCourseScript(holdFrom); }

struct Frame {
  int frame = 0;
  float timeScale = 0;
  nlohmann::json watch;
};

struct FlightRun {
  std::vector<Frame> frames;
  std::vector<std::string> logs;
  int exitCode = -1;
  bool Logged(const std::string& text) const {
    for (auto& l : logs)
      if (l == text) return true;
    return false;
  }
};

const char* kWatches[] = {"Player/PlayerController.currentScore", "Player/PlayerController.consecutiveRingCount",
                          "Player/PlayerController.comboActive",  "Player/PlayerController.isDead",
                          "Player/PlayerController.hasFinished",  "Player/PlayerController.hasCheckpoint",
                          "Player/PlayerController.gameCoins",
                          "Player/PlayerController.gameStarted",  "Player/Transform.position",
                          "HUD/ScoreText/Text.text",
                          "Player/DieParticle/ParticleSystem.isPlaying",
                          "Player/Trail/TrailRenderer.colorGradient"};

class FlightTestLevel : public HeadlessGameTest {
 protected:
  FlightTestLevel() : HeadlessGameTest("flight_test_level") {}

  FlightRun Fly(const std::string& script, int frames, const std::vector<std::string>& extraWatches = {},
               const std::vector<app::Options::Pref>& prefs = {}) {
    app::Options o = HeadlessOptions("FlightTest", script, frames);
    o.dt = 1.0 / 60.0;
    for (const char* w : kWatches) o.watches.push_back(w);
    for (const std::string& w : extraWatches) o.watches.push_back(w);
    o.prefs = prefs;
    FlightRun run;
    run.exitCode = RunAndRead(
        o, [&](const nlohmann::json& j) { run.frames.push_back({j["frame"].get<int>(), j["timeScale"].get<float>(), j["watch"]}); },
        [&](const nlohmann::json& j) { run.logs.push_back(j["log"].get<std::string>()); });
    return run;
  }

  static const nlohmann::json& W(const Frame& f, const char* field) {
    return f.watch.at(std::string("Player/PlayerController.") + field);
  }
  // The first frame whose watched field has the value, or -1.
  static int FirstFrame(const FlightRun& r, const char* field, const nlohmann::json& value) {
    for (auto& f : r.frames)
      if (W(f, field) == value) return f.frame;
    return -1;
  }
};

TEST_F(FlightTestLevel, TheCourseScriptPassesEveryRingAndReachesTheFinish) {
  FlightRun run = Fly(CourseScript(), 1100);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.frames.size(), 1100u);
  // Waiting at time scale 0 until 1.5 real seconds after the first press (frame 5).
  EXPECT_EQ(run.frames[50].timeScale, 0.0f);
  EXPECT_EQ(W(run.frames[50], "gameStarted"), false);
  int started = FirstFrame(run, "gameStarted", true);
  EXPECT_GE(started, 5 + 89);
  EXPECT_LE(started, 5 + 91);
  EXPECT_EQ(run.frames[started].timeScale, 1.0f);

  // Score rises one per ring until the fifth ring starts the combo, then two per ring.
  std::vector<int> scores;
  bool comboSeen = false;
  int scoreAtComboStart = -1;
  for (auto& f : run.frames) {
    int s = W(f, "currentScore").get<int>();
    if (scores.empty() || scores.back() != s) scores.push_back(s);
    if (!comboSeen && W(f, "comboActive") == true) {
      comboSeen = true;
      scoreAtComboStart = s;
      EXPECT_EQ(W(f, "consecutiveRingCount"), 5);
    }
  }
  EXPECT_EQ(scores, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 9, 11, 13, 15, 17, 19}));
  EXPECT_EQ(scoreAtComboStart, 5);
  const Frame& last = run.frames.back();
  EXPECT_EQ(W(last, "comboActive"), true);  // no ring missed
  EXPECT_EQ(W(last, "hasFinished"), true);
  EXPECT_EQ(W(last, "isDead"), false);
  EXPECT_EQ(W(last, "hasCheckpoint"), true);
  // The finish banks the balance: 17 coins before the combo and 36 in it.
  EXPECT_TRUE(run.Logged("Coin:xxxxxxxx 53"));
  // The head-up display's score label followed the rings.
  EXPECT_EQ(last.watch.at("HUD/ScoreText/Text.text"), "19");
  EXPECT_EQ(run.frames[50].watch.at("HUD/ScoreText/Text.text"), "0");
  // The level's ring effects and music manager heard the run.
  EXPECT_TRUE(run.Logged("ApplyTemporaryMusicLimit"));
  EXPECT_TRUE(run.Logged("[RingSfx] Playing: Ring 4 (streak 4) - ring_step_4"));
  EXPECT_TRUE(run.Logged("[RingSfx] Playing: ComboActiveSound - combo_start"));
  EXPECT_TRUE(run.Logged("[RingSfx] Playing: CheckpointSound - checkpoint"));
  EXPECT_TRUE(run.Logged("[RingSfx] Playing: LevelComplete - level_complete"));
  // The second checkpoint's position was kept (it sits at x 50.5).
  EXPECT_NEAR(Prefs::GetFloat(keys::kCheckpointX, -1), 50.0f, 1.0f);
  // After the finish the craft flies straight on along +X.
  float x0 = W(run.frames[1050], "hasFinished") == true ? run.frames[1050].watch.at("Player/Transform.position")[0].get<float>() : 0;
  float x1 = last.watch.at("Player/Transform.position")[0].get<float>();
  EXPECT_GT(x1 - x0, 49 * (1.0f / 60.0f) * 4.9f);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(FlightTestLevel, TwoRunsThroughARestartGiveTheSameTraceByteForByte) {
  // R restarts the level behind the loading overlay, which picks a hint at random.
  const std::string script = CourseScript().substr(0, CourseScript().find("100 ")) + "150 down R\n151 up R\n";
  FlightRun first = Fly(script, 480);
  ASSERT_EQ(first.exitCode, 0);
  const std::string a = ReadFile(dir_ / "trace.jsonl");
  for (auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().rfind("prefs.db", 0) == 0) fs::remove(e.path());
  FlightRun second = Fly(script, 480);
  ASSERT_EQ(second.exitCode, 0);
  const std::string b = ReadFile(dir_ / "trace.jsonl");
  int hints = 0;
  for (auto& l : first.logs) hints += l.rfind("[LoadingManager] Hint set:", 0) == 0;
  EXPECT_EQ(hints, 1);
  EXPECT_TRUE(first.Logged("[LoadingManager] LoadSceneRoutine done."));
  EXPECT_EQ(a, b);
}

TEST_F(FlightTestLevel, ClimbingOffTheCourseEndsOnTheHighBlock) {
  FlightRun run = Fly(CourseScript(490), 800);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_GE(FirstFrame(run, "comboActive", true), 0);  // five rings were flown first
  int died = FirstFrame(run, "isDead", true);
  ASSERT_GE(died, 0);
  const Frame& atDeath = run.frames[static_cast<size_t>(died)];
  float x = atDeath.watch.at("Player/Transform.position")[0].get<float>();
  EXPECT_NEAR(x, 35.5f, 1.5f);  // the high block
  const Frame& last = run.frames.back();
  EXPECT_EQ(W(last, "hasFinished"), false);
  EXPECT_EQ(W(last, "comboActive"), false);
  // 19 coins were collected before the block, each banked at pickup; the death banks nothing more.
  EXPECT_TRUE(run.Logged("Coin:xxxxxxxx 19"));
  EXPECT_FALSE(run.Logged("Coin:xxxxxxxx 38"));
  EXPECT_TRUE(run.Logged("[RingSfx] Playing: Explode - explosion"));
  // The death shows its effect, which the hidden craft leaves visible.
  EXPECT_EQ(run.frames[static_cast<size_t>(died) - 1].watch.at("Player/DieParticle/ParticleSystem.isPlaying"), false);
  EXPECT_EQ(atDeath.watch.at("Player/DieParticle/ParticleSystem.isPlaying"), true);
  // The level's trail took the combo colour for the combo and the default one after it.
  auto firstKey = [](const Frame& f) { return f.watch.at("Player/Trail/TrailRenderer.colorGradient").dump(); };
  const int combo = FirstFrame(run, "comboActive", true);
  EXPECT_NE(firstKey(run.frames[static_cast<size_t>(combo) - 1]), firstKey(run.frames[static_cast<size_t>(combo)]));
  EXPECT_EQ(firstKey(run.frames[static_cast<size_t>(combo) - 1]), firstKey(last));
  // A dead craft stays where it died.
  float xEnd = last.watch.at("Player/Transform.position")[0].get<float>();
  EXPECT_NEAR(xEnd, x, 0.2f);
}

TEST_F(FlightTestLevel, RestartGameReloadsTheSceneBehindTheLevelsLoadingOverlay) {
  Paths::SetContentDir(HW_TEST_CONTENT_DIR);
  Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  RegisterAllTypes();
  ASSERT_TRUE(SceneManager::LoadBuildList());
  World world;
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadSceneNow("FlightTest"));
  world.RunFrame(1.0f / 60);
  LoadingManager* overlay = LoadingManager::Instance();
  ASSERT_NE(overlay, nullptr);
  GameObject* player = world.FindByPath("Player");
  ASSERT_NE(player, nullptr);
  const auto firstId = player->GetInstanceID();
  ASSERT_TRUE(Registry::CallOp(player->GetComponent<PlayerController>(), "RestartGame"));
  // The old scene runs on under the overlay for a restart's minimum of half a real second.
  int frames = 0;
  for (; frames < 400; ++frames) {
    world.RunFrame(1.0f / 60);
    GameObject* now = world.FindByPath("Player");
    if (now && now->GetInstanceID() != firstId) break;
  }
  EXPECT_TRUE(log.Contains("[LoadingManager] LoadSceneRoutine start. scene=FlightTest, min=0.5"));
  EXPECT_GE(frames, 30 - 1);
  EXPECT_LT(frames, 30 + 10);
  ASSERT_NE(world.ActiveScene(), nullptr);
  EXPECT_EQ(world.ActiveScene()->name(), "FlightTest");
  // The reloaded scene's own overlay gave way to the one that survived the load.
  EXPECT_EQ(LoadingManager::Instance(), overlay);
  for (int i = 0; i < 30; ++i) world.RunFrame(1.0f / 60);
  EXPECT_EQ(log.Count("xxxxxx7777"), 2);
  EXPECT_TRUE(log.Contains("[LoadingManager] LoadSceneRoutine done."));
  EXPECT_FALSE(overlay->isVisible);
}

TEST_F(FlightTestLevel, WithoutAnOverlayRestartGameReloadsTheSceneDirectly) {
  Paths::SetContentDir(HW_TEST_CONTENT_DIR);
  Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  RegisterAllTypes();
  ASSERT_TRUE(SceneManager::LoadBuildList());
  World world;
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadSceneNow("FlightTest"));
  world.RunFrame(1.0f / 60);
  ASSERT_NE(LoadingManager::Instance(), nullptr);
  world.Destroy(LoadingManager::Instance()->GetComponentInParent<Canvas>(true)->gameObject());
  world.RunFrame(1.0f / 60);
  ASSERT_EQ(LoadingManager::Instance(), nullptr);
  GameObject* player = world.FindByPath("Player");
  ASSERT_NE(player, nullptr);
  const auto firstId = player->GetInstanceID();
  ASSERT_TRUE(Registry::CallOp(player->GetComponent<PlayerController>(), "RestartGame"));
  for (int i = 0; i < 4; ++i) world.RunFrame(1.0f / 60);
  GameObject* again = world.FindByPath("Player");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->GetInstanceID(), firstId);
  ASSERT_NE(world.ActiveScene(), nullptr);
  EXPECT_EQ(world.ActiveScene()->name(), "FlightTest");
  EXPECT_EQ(log.Count("xxxxxx7777"), 2);
  EXPECT_FALSE(log.ContainsSubstring("LoadSceneRoutine"));
}

}  // namespace
}  // namespace hw::test

namespace hw::test {
namespace {

TEST(FlightTestSceneLoad, AnAdditiveLoadStopsTimeAndReturnsTheCraftToWaiting) {
  Prefs::Use(nullptr);
  Input::State().ReleaseAll();
  Paths::SetContentDir(HW_TEST_CONTENT_DIR);
  Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  RegisterAllTypes();
  ASSERT_TRUE(SceneManager::LoadBuildList());
  World world;
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadSceneNow("FlightTest"));
  world.RunFrame(1.0f / 60);
  auto* pc = world.FindByPath("Player")->GetComponent<PlayerController>();
  ASSERT_NE(pc, nullptr);
  pc->gameStarted = true;
  pc->canStart = false;
  pc->startDelayActive = true;  // left as it was by the load
  pc->checkpointsEnabled = false;
  Time::setTimeScale(1.0f);
  ASSERT_TRUE(SceneManager::LoadSceneNow("FlightTest", LoadSceneMode::Additive));
  EXPECT_TRUE(log.Contains("xxxxxx8888"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(pc->gameStarted);
  EXPECT_TRUE(pc->canStart);
  EXPECT_TRUE(pc->startDelayActive);
  EXPECT_TRUE(pc->checkpointsEnabled);
  Prefs::Use(nullptr);
}

TEST_F(FlightTestLevel, CoinsAlongTheCourseAreCreditedDoubledInTheComboAndBanked) {
  const std::string label = "HUD/CoinPanel/CoinText/Text.text";
  const std::string run5x = "Level/Coins/Coin5xAbove/Transform.position";
  app::Options::Pref start;
  start.key = "Coin";
  start.intValue = 77;  // written before the scene loads: the craft starts from it
  FlightRun run = Fly(CourseScript(), 1100, {label, run5x, "Level/Coins/MagnetCoin/Transform.position"}, {start});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.frames[0].watch.at(label), "77");
  // 1, 5, 1 and 10 before the fifth ring; then 2, 2, 2, 10 and 20 in the combo.
  std::vector<int> credits;
  int last = 0;
  for (auto& f : run.frames) {
    int c = W(f, "gameCoins").get<int>();
    if (c != last) credits.push_back(c - last);
    last = c;
  }
  EXPECT_EQ(credits, (std::vector<int>{1, 5, 1, 10, 2, 2, 2, 10, 20}));
  EXPECT_EQ(last, 53);
  // During the combo the label catches up 0.8 s after the last coin.
  EXPECT_EQ(run.frames.back().watch.at(label), "130");
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), 130);
  // The magnet drew the coin above the line towards the craft before it touched it; the
  // 5x coin just as close stayed where it was.
  EXPECT_EQ(run.frames.back().watch.at(run5x), nlohmann::json::array({51, 3.53, 0}));
  int pulledFrame = -1;
  for (auto& f : run.frames) {
    auto& p = f.watch.at("Level/Coins/MagnetCoin/Transform.position");
    if (p.is_array() && p[1].get<float>() < 2.9f) {
      pulledFrame = f.frame;
      break;
    }
  }
  EXPECT_GE(pulledFrame, 0);
  EXPECT_TRUE(run.Logged("[RingSfx] Playing: 10x Coin - coin_10"));
}

}  // namespace
}  // namespace hw::test
