// The level scene as a player meets it: reached through the loading overlay, its
// environment is in before the overlay uncovers the level, so the first tap
// after that starts the craft and nothing puts it back to waiting; and the
// --autopilot option flies its first level to the finish.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_render/render_settings.h"
#include "game/core/pref_keys.h"
#include "game/loading/loading_manager.h"
#include "game/player/player_controller.h"
#include "game/run/game_manager.h"
#include "game/levels/level_survey.h"
#include "engine/scene/scene_loader.h"
#include "game/register_types.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

class LevelSceneTest : public WorldTest {
 protected:
  LevelSceneTest() {
    Paths::SetContentDir(HW_TEST_CONTENT_DIR);
    Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
    RegisterAllTypes();
    RenderSettings::InstallSceneHandler();
    Prefs::Use(nullptr);
    SceneManager::LoadBuildList();
    Log::SetStderrEnabled(false);
    world->AddHook(FrameStage::Input, [this] {
      if (pressAt_ == frame_) Input::State().KeyDown(KeyCode::Space);
      if (pressAt_ + 1 == frame_) Input::State().KeyUp(KeyCode::Space);
      ++frame_;
    });
  }
  ~LevelSceneTest() override {
    world.reset();
    Log::SetStderrEnabled(true);
    Input::State().ReleaseAll();
    Time::setTimeScale(1.0f);
  }
  int LastIndexOf(const std::string& text) const {
    int found = -1;
    for (size_t i = 0; i < log.Lines().size(); ++i)
      if (log.Lines()[i].text == text) found = static_cast<int>(i);
    return found;
  }
  int frame_ = 0;
  int pressAt_ = -1;
};

TEST_F(LevelSceneTest, AFirstTapRightAfterTheOverlayHidesStartsTheCraft) {
  for (int level : {0, 7, 19}) {
    SCOPED_TRACE(level);
    Prefs::SetInt(keys::kLevelIndex, level);
    ASSERT_TRUE(SceneManager::LoadSceneNow("FlightTest"));
    Step(2);
    LoadingManager* overlay = LoadingManager::Instance();
    ASSERT_NE(overlay, nullptr);
    log.Clear();
    overlay->LoadSceneWithMinTime("_Level_1-10", 0.5f);
    int guard = 0;
    while (LastIndexOf("[LoadingManager] HideLoading called") < 0 && guard++ < 600) Step(1);
    ASSERT_LT(guard, 600);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "_Level_1-10");
    // The environment was in before the level was uncovered.
    const char* env = level == 0 ? "Env_Meadow" : level == 7 ? "Env_Lakeside" : "Env_Volcano";
    int loaded = LastIndexOf(std::string("SkyboxManager: ") + env + " sahnesi başarıyla yüklendi");
    ASSERT_GE(loaded, 0);
    EXPECT_LT(loaded, LastIndexOf("[LoadingManager] HideLoading called"));
    // The tap, in the very next frame.
    pressAt_ = frame_;
    Step(1);
    size_t afterTap = log.Lines().size();
    StepSeconds(1.7f);
    PlayerController* craft = FindObjectOfType<PlayerController>();
    ASSERT_NE(craft, nullptr);
    EXPECT_TRUE(craft->gameStarted);
    StepSeconds(1.0f);
    EXPECT_TRUE(craft->gameStarted);
    EXPECT_GT(craft->transform()->position().x, 1.0f);
    for (size_t i = afterTap; i < log.Lines().size(); ++i) EXPECT_NE(log.Lines()[i].text, "xxxxxx8888");
    pressAt_ = -1;
  }
}

TEST_F(LevelSceneTest, ProgressIsMeasuredToTheStoredLevelsOwnFinish) {
  // The levels differ in length: the progress bar must use the finish of the level switched on.
  for (int level : {0, 11, 19}) {
    SCOPED_TRACE(level);
    Prefs::SetInt(keys::kLevelIndex, level);
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Level_1-10"));
    Step(2);
    char path[64];
    std::snprintf(path, sizeof path, "Levels/Level%02d/FinishLine", level + 1);
    GameObject* finish = world->FindByPath(path);
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(finish->activeInHierarchy());
    GameManager* gm = FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_FLOAT_EQ(gm->finishPosition.x, finish->transform()->position().x);
  }
}

TEST_F(LevelSceneTest, TheSurveyReadsAClosingGateAsEveryPlaceItsJawsPass) {
  GameObject* gate = InstantiateTemplate("ClosingGate", {50, 4.5f, 0}, Quat::Identity());
  ASSERT_NE(gate, nullptr);
  levels::LevelLayout l = levels::SurveyLevel(gate, {0, 4});
  ASSERT_EQ(l.obstacles.size(), 2u);
  // Sorted by x and then as found: find the upper and the lower jaw by height.
  const levels::Box2& a = l.obstacles[0].y0 > l.obstacles[1].y0 ? l.obstacles[0] : l.obstacles[1];
  const levels::Box2& b = l.obstacles[0].y0 > l.obstacles[1].y0 ? l.obstacles[1] : l.obstacles[0];
  // Inner faces from 3.5 to 1.5 off the centre, a tenth of the move beyond.
  EXPECT_NEAR(a.y0, 4.5f + 1.3f, 1e-4f);
  EXPECT_NEAR(a.y1, 4.5f + 9.7f, 1e-4f);
  EXPECT_NEAR(b.y1, 4.5f - 1.3f, 1e-4f);
  EXPECT_NEAR(b.y0, 4.5f - 9.7f, 1e-4f);
  EXPECT_NEAR(a.x0, 49.5f, 1e-4f);
  EXPECT_NEAR(a.x1, 50.5f, 1e-4f);
}

TEST(LevelSceneAutopilot, TheOptionFliesTheFirstLevelToTheFinish) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(HW_TEST_BINARY_DIR) / "level_scene_autopilot";
  fs::remove_all(dir);
  fs::create_directories(dir);
  Paths::SetContentDir(HW_TEST_CONTENT_DIR);
  Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  Log::SetStderrEnabled(false);
  app::Options o;
  o.headless = true;
  o.autopilot = true;
  o.scene = "_Level_1-10";
  o.dt = 0.1;
  o.frames = 540;  // 54 s: the start delay and the 42-second first level
  o.prefsPath = (dir / "prefs.sqlite").string();
  o.traceFile = (dir / "trace.jsonl").string();
  o.watches = {"Player/PlayerController.hasFinished", "Player/PlayerController.isDead",
               "Player/PlayerController.currentScore"};
  ASSERT_EQ(app::RunHeadless(o), 0);
  Log::SetStderrEnabled(true);
  std::ifstream in(o.traceFile);
  std::string line;
  nlohmann::json last;
  while (std::getline(in, line))
    if (line.find("\"watch\"") != std::string::npos) last = nlohmann::json::parse(line)["watch"];
  ASSERT_TRUE(last.is_object());
  EXPECT_EQ(last["Player/PlayerController.hasFinished"], true);
  EXPECT_EQ(last["Player/PlayerController.isDead"], false);
  EXPECT_GT(last["Player/PlayerController.currentScore"].get<int>(), 20);
}

TEST(AutopilotOption, IsParsed) {
  const char* argv[] = {"hoopwing", "--headless", "--autopilot", "--scene", "X"};
  std::string error;
  auto o = app::ParseOptions(5, const_cast<char**>(argv), error);
  ASSERT_TRUE(o.has_value()) << error;
  EXPECT_TRUE(o->autopilot);
  const char* plain[] = {"hoopwing", "--headless"};
  EXPECT_FALSE(app::ParseOptions(2, const_cast<char**>(plain), error)->autopilot);
}

}  // namespace
}  // namespace hw::test
