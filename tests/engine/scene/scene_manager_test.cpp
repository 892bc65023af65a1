/*
 * Runs SceneManager against a small build list in a temporary content folder and checks when
 * scenes change, what listeners hear and what a refused load leaves alone. Each test starts with
 * scene A active. LoadScene and the async calls take effect as Step runs frames, while
 * LoadSceneNow acts at once. The fixture's listeners collect scene names in loaded and unloaded
 * for the tests to compare.
 */
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "engine/scene/scene_manager.h"
#include "tests/support/temp_content.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

class SceneManagerTest : public test::WorldTest {
 protected:
  // Order matters here. The fixture's own scene is dropped and A is loaded before the listeners
  // are added, so both lists start empty and hold just what the test itself causes. "Bad" is in
  // the build list on purpose, with a component type that does not exist.
  SceneManagerTest() {
    content.Write("scenes/build.json", R"({"scenes":["A","B","Bad"]})");
    content.Write("scenes/A.json", R"({"objects":[{"name":"InA"}]})");
    content.Write("scenes/B.json", R"({"objects":[{"name":"InB"}]})");
    content.Write("scenes/Bad.json", R"({"objects":[{"name":"X","components":[{"type":"NoSuchType"}]}]})");
    EXPECT_TRUE(SceneManager::LoadBuildList());
    world->UnloadSceneNow(scene);
    EXPECT_TRUE(SceneManager::LoadSceneNow("A"));
    SceneManager::AddSceneLoaded(this, [this](Scene* s, LoadSceneMode m) {
      loaded.push_back(s->name() + (m == LoadSceneMode::Additive ? "+" : ""));
    });
    SceneManager::AddSceneUnloaded(this, [this](const std::string& n) { unloaded.push_back(n); });
  }
  // The listeners capture this and are held by SceneManager, beyond the fixture, so they must be
  // removed before the fixture goes away.
  ~SceneManagerTest() override {
    SceneManager::RemoveSceneLoaded(this);
    SceneManager::RemoveSceneUnloaded(this);
  }
  std::string Active() { return SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->name() : ""; }

  test::TempContent content;
  std::vector<std::string> loaded, unloaded;
};

// The Ref to InA turns false once its object is destroyed, which shows that the old scene's
// contents went with it. Build index 0 is "A", the first name in build.json.
TEST_F(SceneManagerTest, SingleLoadReplacesAtTheEndOfTheFrame) {
  Ref<GameObject> inA(world->FindByPath("InA"));
  ASSERT_TRUE(SceneManager::LoadScene("B"));
  EXPECT_EQ(Active(), "A");  // not before the frame ends
  Step();
  EXPECT_EQ(Active(), "B");
  EXPECT_FALSE(inA);
  EXPECT_NE(world->FindByPath("InB"), nullptr);
  EXPECT_EQ(loaded, std::vector<std::string>{"B"});
  EXPECT_EQ(unloaded, std::vector<std::string>{"A"});
  ASSERT_TRUE(SceneManager::LoadScene(0));  // by build index
  Step();
  EXPECT_EQ(Active(), "A");
}

// A file counts as changed when its write time or its size differs. "InA" and "InZ" have equal
// length, so restoring the time hides the first edit; "InZZ" is one byte longer and is noticed.
TEST_F(SceneManagerTest, LoadingASceneAgainReadsItsFileOnlyWhenTheFileChanged) {
  namespace fs = std::filesystem;
  const std::string path = content.Path("scenes/A.json");
  const auto written = fs::last_write_time(path);
  // Same size and write time, other content: the parsed copy of the first load is used.
  content.Write("scenes/A.json", R"({"objects":[{"name":"InZ"}]})");
  fs::last_write_time(path, written);
  ASSERT_TRUE(SceneManager::LoadScene("A"));
  Step();
  EXPECT_NE(world->FindByPath("InA"), nullptr);
  EXPECT_EQ(world->FindByPath("InZ"), nullptr);
  // A newer file is read again.
  fs::last_write_time(path, written + std::chrono::seconds(2));
  ASSERT_TRUE(SceneManager::LoadScene("A"));
  Step();
  EXPECT_EQ(world->FindByPath("InA"), nullptr);
  EXPECT_NE(world->FindByPath("InZ"), nullptr);
  // So is one of another size, and one that is broken now is refused.
  content.Write("scenes/A.json", R"({"objects":[{"name":"InZZ"}]})");
  EXPECT_TRUE(SceneManager::LoadSceneNow("A"));
  EXPECT_NE(world->FindByPath("InZZ"), nullptr);
  content.Write("scenes/A.json", R"({"objects":[)");
  EXPECT_FALSE(SceneManager::LoadSceneNow("A"));
}

// An unknown name gives false or a null operation, and so does index 17, as the list has three
// entries.
TEST_F(SceneManagerTest, NameNotInTheBuildIsRefusedAndTheSceneRunsOn) {
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(SceneManager::LoadSceneAsync(17), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("Nowhere"));
  Step(2);
  EXPECT_EQ(Active(), "A");
  EXPECT_NE(world->FindByPath("InA"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNineTenthsWhileActivationIsHeld) {
  auto op = SceneManager::LoadSceneAsync("B");
  ASSERT_NE(op, nullptr);
  // Held this way, the load waits at 0.9 through all five frames with A still active. Once
  // released, a single frame completes it and completed fires once.
  op->allowSceneActivation = false;
  int completions = 0;
  op->completed.Add(this, [&] { ++completions; });
  Step(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(Active(), "A");
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(Active(), "B");
  EXPECT_EQ(completions, 1);
}

// An additive load leaves A active and raises the scene count to 2. The "+" that the fixture's
// listener appends marks the mode it was told.
TEST_F(SceneManagerTest, AdditiveLoadAndUnloadWithNotifications) {
  ASSERT_TRUE(SceneManager::LoadScene("B", LoadSceneMode::Additive));
  Step();
  EXPECT_EQ(Active(), "A");
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_NE(world->FindByPath("InB"), nullptr);
  EXPECT_EQ(loaded, std::vector<std::string>{"B+"});
  auto op = SceneManager::UnloadSceneAsync("B");
  ASSERT_NE(op, nullptr);
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(world->FindByPath("InB"), nullptr);
  EXPECT_EQ(unloaded, std::vector<std::string>{"B"});
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

// LoadScene accepts "Bad" because the name is in the build list. The failure appears when the
// frame runs: it is logged, A stays and no loaded notice is sent.
TEST_F(SceneManagerTest, BadSceneFileIsRefusedAndTheCurrentSceneStays) {
  ASSERT_TRUE(SceneManager::LoadScene("Bad"));
  Step();
  EXPECT_EQ(Active(), "A");
  EXPECT_NE(world->FindByPath("InA"), nullptr);
  EXPECT_EQ(world->FindByPath("X"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("Bad.json: object \"X\": unknown component type \"NoSuchType\""));
  EXPECT_TRUE(loaded.empty());
}

}  // namespace
}  // namespace hw
