// The environment loader on small scenes of its own: which scene it loads, its
// log lines, its refusals, the unload, and the look an environment brings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_render/render_settings.h"
#include "game/core/pref_keys.h"
#include "game/loading/skybox_manager.h"
#include "game/register_types.h"
#include "tests/support/temp_content.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

// A level scene holding a level manager (unless told not to) and a SkyboxManager with the table.
std::string LevelScene(const std::string& table, bool withLevelManager = true) {
  std::string s = R"({"objects":[)";
  if (withLevelManager) s += R"({"name":"LevelManager","components":[{"type":"LevelManager"}]},)";
  // The table goes into the scene text unescaped, so it must itself be a valid JSON array. The
  // level manager entry above ends in a comma because this object follows it.
  s += R"({"name":"Environment","components":[{"type":"SkyboxManager","fields":{"levelEnvironments":)" + table +
       "}}]}]}";
  return s;
}

// The marker names the scene's single object. std::to_string writes 90 as 90.000000, which JSON
// still reads as the same number.
std::string EnvScene(const std::string& marker, float fogEnd = 150) {
  return R"({"objects":[{"name":")" + marker + R"(","components":[{"type":"EnvironmentLook","fields":{"fogEnd":)" +
         std::to_string(fogEnd) + "}}]}]}";
}

// The constructor writes every scene except Level, whose table differs from test to test;
// StartLevel writes that one just before loading it.
class SkyboxManagerTest : public WorldTest {
 protected:
  SkyboxManagerTest() {
    RegisterAllTypes();
    RenderSettings::InstallSceneHandler();
    Prefs::Use(nullptr);
    content.Write("scenes/build.json", R"({"scenes":["Level","Bare","EnvA","EnvB","Other"]})");
    content.Write("scenes/EnvA.json", EnvScene("MarkerA", 150));
    content.Write("scenes/EnvB.json", EnvScene("MarkerB", 90));
    content.Write("scenes/Other.json", R"({"objects":[{"name":"Plain"}]})");
    // Reads the list from build.json, so it has to come after that file is written.
    SceneManager::LoadBuildList();
    Log::SetStderrEnabled(false);
  }
  // The switch is static and outlives the fixture, so it is turned back on for whatever test runs
  // next.
  ~SkyboxManagerTest() override { Log::SetStderrEnabled(true); }

  // Level.json is rewritten on each call, which lets one test load several tables in turn. A
  // failed ASSERT here leaves only this helper; the calling test carries on.
  void StartLevel(const std::string& table, bool withLevelManager = true) {
    content.Write("scenes/Level.json", LevelScene(table, withLevelManager));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
  }
  SkyboxManager* Manager() { return FindObjectOfType<SkyboxManager>(); }
  bool Loaded(const char* name) { return SceneManager::GetSceneByName(name) != nullptr; }
  // The lines that start with "SkyboxManager:", in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& l : log.Lines())
      if (l.text.rfind("SkyboxManager:", 0) == 0) out.push_back(l.text);
    return out;
  }

  TempContent content;
};

// Level 1 appears twice on purpose, with EnvB first, so a lookup that took the last match would
// load EnvA and fail the first test.
const char* kTable = R"([{"levelIndex":0,"environmentSceneName":"EnvA"},{"levelIndex":1,"environmentSceneName":"EnvB"},
                         {"levelIndex":1,"environmentSceneName":"EnvA"}])";

TEST_F(SkyboxManagerTest, LoadsTheStoredLevelsEnvironmentOnTop) {
  Prefs::SetInt(keys::kLevelIndex, 1);
  StartLevel(kTable);
  Step(5);
  EXPECT_TRUE(Loaded("EnvB"));  // the first record for level 1 wins
  EXPECT_FALSE(Loaded("EnvA"));
  EXPECT_TRUE(Loaded("Level"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
  EXPECT_EQ(Manager()->currentLoadedEnvironmentScene, "EnvB");
  EXPECT_FALSE(Manager()->isLoadingScene);
  // The order matters as well as the text. EnvB is requested before the handler reports that Level
  // itself has loaded, and EnvB's own loaded event is then ignored, so the manager does not react
  // to the scene it brought in.
  const std::vector<std::string> expected = {
      "SkyboxManager: OnEnable çağrıldı",
      "SkyboxManager: SceneLoaded event'i dinleniyor",
      "SkyboxManager: Level 1 için environment yükleniyor",
      "SkyboxManager: EnvB sahnesi yükleniyor",
      "SkyboxManager: Yeni sahne yüklendi - Level",
      "SkyboxManager: Yeni Level Index = 1",
      "SkyboxManager: Environment sahnesi yüklendi, işlem yapılmayacak - EnvB",
      "SkyboxManager: EnvB sahnesi başarıyla yüklendi",
  };
  EXPECT_EQ(Lines(), expected);
}

TEST_F(SkyboxManagerTest, WithoutAStoredLevelTheFirstLevelsEnvironmentComes) {
  StartLevel(kTable);
  Step(5);
  EXPECT_TRUE(Loaded("EnvA"));
  EXPECT_TRUE(log.Contains("SkyboxManager: Level 0 için environment yükleniyor"));
}

// The two similar fields differ: level is the stored level index the case runs with, level_ is the
// severity its log line must have.
struct Refusal {
  const char* what;
  const char* table;
  int level;
  LogLevel level_;
  const char* line;
};

TEST_F(SkyboxManagerTest, RefusalsAreLoggedAndLeaveItIdle) {
  const Refusal cases[] = {
      {"empty table", "[]", 0, LogLevel::Error, "SkyboxManager: Level Environments array'i boş veya null!"},
      {"no record for the level", kTable, 4, LogLevel::Warning, "SkyboxManager: Level 4 için environment bulunamadı!"},
      {"empty scene name", R"([{"levelIndex":0,"environmentSceneName":""}])", 0, LogLevel::Warning,
       "SkyboxManager: Level 0 için environment bulunamadı!"},
      {"a name that differs only in case", R"([{"levelIndex":0,"environmentSceneName":"enva"}])", 0, LogLevel::Error,
       "SkyboxManager: enva sahnesi Build Settings'e eklenmemiş! File -> Build Settings menüsünden sahneyi ekleyin."},
      {"a scene not in the build", R"([{"levelIndex":0,"environmentSceneName":"Missing"}])", 0, LogLevel::Error,
       "SkyboxManager: Missing sahnesi Build Settings'e eklenmemiş! File -> Build Settings menüsünden sahneyi ekleyin."},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a line left by an earlier case could satisfy this one: two cases expect the
    // same "Level 0" warning.
    log.Clear();
    // Stored before the scene loads, because the manager reads the level as soon as its scene
    // starts.
    Prefs::SetInt(keys::kLevelIndex, c.level);
    StartLevel(c.table);
    Step(3);
    bool found = false;
    for (const auto& l : log.Lines())
      if (l.text == c.line) found = l.level == c.level_;
    // True only if the line was logged with the expected severity; should it appear more than
    // once, the last occurrence decides.
    EXPECT_TRUE(found);
    EXPECT_FALSE(Manager()->isLoadingScene);
    EXPECT_TRUE(Manager()->currentLoadedEnvironmentScene.empty());
    // One scene means that Level replaced the Level of the previous case and no environment was
    // added on top.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
  }
}

TEST_F(SkyboxManagerTest, WithoutALevelManagerNothingIsLoaded) {
  StartLevel(kTable, /*withLevelManager=*/false);
  Step(3);
  EXPECT_TRUE(log.Contains("SkyboxManager: LevelManager bulunamadı!"));
  EXPECT_FALSE(log.Contains("SkyboxManager: SceneLoaded event'i dinleniyor"));
  EXPECT_FALSE(Loaded("EnvA"));
  // Not subscribed: a later scene load is not handled either.
  SceneManager::LoadScene("Other", LoadSceneMode::Additive);
  Step(3);
  // Matched as a substring because the full line ends with the name of the loaded scene.
  EXPECT_FALSE(log.ContainsSubstring("Yeni sahne yüklendi"));
}

TEST_F(SkyboxManagerTest, ALoadAskedForDuringALoadIsDropped) {
  StartLevel(kTable);
  SkyboxManager* m = Manager();
  // No frame has been stepped yet, so the load begun by the level scene is still under way. The
  // rest of the test depends on that overlap.
  ASSERT_TRUE(m->isLoadingScene);
  m->StartRoutine(m->LoadEnvironmentForLevel(1));
  // Checked before any Step: the routine runs up to its refusal inside StartRoutine.
  EXPECT_TRUE(log.Contains("SkyboxManager: Başka bir sahne yükleme işlemi devam ediyor, bekleyiniz."));
  Step(5);
  EXPECT_TRUE(Loaded("EnvA"));
  EXPECT_FALSE(Loaded("EnvB"));
  // The second request is dropped rather than queued: it never gets as far as announcing level 1,
  // even after the first load finishes.
  EXPECT_EQ(log.Count("SkyboxManager: Level 1 için environment yükleniyor"), 0);
}

TEST_F(SkyboxManagerTest, AnotherLevelSwapsTheEnvironmentAndDisablingUnloadsIt) {
  StartLevel(kTable);
  Step(5);
  ASSERT_TRUE(Loaded("EnvA"));
  SkyboxManager* m = Manager();
  // EnvA has finished loading by now, so this request is accepted, unlike one made during a load.
  m->StartRoutine(m->LoadEnvironmentForLevel(1));
  Step(6);
  EXPECT_FALSE(Loaded("EnvA"));
  EXPECT_TRUE(Loaded("EnvB"));
  EXPECT_TRUE(log.Contains("SkyboxManager: EnvA sahnesi kaldırılıyor"));
  EXPECT_TRUE(log.Contains("SkyboxManager: Önceki environment sahnesi kaldırıldı"));
  m->set_enabled(false);
  EXPECT_TRUE(log.Contains("SkyboxManager: OnDisable çağrıldı"));
  // The disable is logged at once, but the unload needs some frames to complete, even though the
  // component is already disabled.
  Step(4);
  EXPECT_FALSE(Loaded("EnvB"));
  EXPECT_TRUE(m->currentLoadedEnvironmentScene.empty());
}

TEST_F(SkyboxManagerTest, TheEnvironmentBringsItsFogAndTakesItAway) {
  StartLevel(kTable);
  // Taken before the first Step, while EnvA is still loading, so it holds the look to be restored
  // later.
  const FogSettings before = RenderSettings::fog();
  Step(5);
  ASSERT_TRUE(Loaded("EnvA"));
  EXPECT_EQ(RenderSettings::fog().mode, FogMode::Linear);
  // 150 is the fogEnd the fixture wrote into EnvA; EnvB has 90, so the value also tells which
  // environment is in force.
  EXPECT_FLOAT_EQ(RenderSettings::fog().end, 150.0f);
  ASSERT_NE(RenderSettings::skybox(), nullptr);
  Manager()->set_enabled(false);
  Step(4);
  EXPECT_EQ(RenderSettings::fog().mode, before.mode);
  EXPECT_FLOAT_EQ(RenderSettings::fog().end, before.end);
}

// Needs no world or scene files, since the check is static and reads only the build list. The list
// set here is shared, but SkyboxManagerTest loads its own in its constructor.
TEST(SkyboxManagerBuildList, NamesMatchExactly) {
  SceneManager::SetBuildList({"Level", "Env_Meadow", "Folder/Env_City.json"});
  EXPECT_TRUE(SkyboxManager::IsSceneInBuildSettings("Env_Meadow"));
  // An entry is compared by its bare name: "Folder/Env_City.json" answers to "Env_City", without
  // folder or extension.
  EXPECT_TRUE(SkyboxManager::IsSceneInBuildSettings("Env_City"));
  EXPECT_FALSE(SkyboxManager::IsSceneInBuildSettings("env_meadow"));
  // A mere prefix of two listed names must not match.
  EXPECT_FALSE(SkyboxManager::IsSceneInBuildSettings("Env"));
  EXPECT_FALSE(SkyboxManager::IsSceneInBuildSettings(""));
}

}  // namespace
}  // namespace hw::test
