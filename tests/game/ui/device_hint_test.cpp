// Hints that show what to press follow the device in use: the shipped level scene's
// start hint and first-flight icons, on a touch screen from the first frame, and
// after presses on a keyboard or a controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/register_types.h"

namespace hw::test {
namespace {

class LevelHints : public testing::Test {
 protected:
  void SetUp() override {
    Prefs::Use(nullptr);
    Input::State().ReleaseAll();
    Input::State().ResetLastDevice();
    Paths::SetContentDir(HW_TEST_CONTENT_DIR);
    Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
    RegisterAllTypes();
    ASSERT_TRUE(SceneManager::LoadBuildList());
  }
  void TearDown() override {
    world.reset();
    OverrideDevice(std::nullopt);
    Input::State().ReleaseAll();
    Input::State().ResetLastDevice();
    Prefs::Use(nullptr);
  }
  void Load() {
    world = std::make_unique<World>();
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Level_1-10"));
    world->RunFrame(1.0f / 60);
  }
  // Which of the three device children of `path` are shown, as "touch", "pointer" or "controller".
  std::string Shown(const std::string& path, const char* touch, const char* pointer, const char* controller) {
    std::string out;
    auto on = [&](const char* child) {
      GameObject* g = world->FindByPath(path + "/" + child);
      return g && g->activeSelf();
    };
    if (on(touch)) out += "touch ";
    if (on(pointer)) out += "pointer ";
    if (on(controller)) out += "controller ";
    return out;
  }
  std::string StartHint() { return Shown("Canvas/HUD/StartHint", "Touch", "Click", "Pad"); }
  std::string Icons() { return Shown("Canvas/HUD/FirstFlightHint/Icons", "Hand", "Key", "Button"); }
  std::unique_ptr<World> world;
};

TEST_F(LevelHints, ATouchScreenGetsTheTouchWordsFromTheFirstFrame) {
  DeviceReport phone;
  phone.touch = true;
  OverrideDevice(phone);
  Load();
  EXPECT_EQ(StartHint(), "touch ");
  EXPECT_EQ(Icons(), "touch ");
}

TEST_F(LevelHints, TheHintsFollowTheDeviceLastUsed) {
  Load();
  EXPECT_EQ(StartHint(), "pointer ");  // no touch screen, nothing pressed yet
  EXPECT_EQ(Icons(), "pointer ");
  struct Case {
    const char* what;
    void (*press)();
    const char* expected;
  };
  const Case cases[] = {
      {"a controller's button",
       [] {
         Input::State().ControllerAdded(3, "pad");
         Input::State().ControllerButton(3, true);
         Input::State().ControllerButton(3, false);
       },
       "controller "},
      {"a finger", [] { Input::State().TouchDown(1, 100, 100); }, "touch "},
      {"a key", [] { Input::State().KeyDown(KeyCode::W); }, "pointer "},
  };
  for (const Case& c : cases) {
    c.press();
    world->RunFrame(1.0f / 60);
    EXPECT_EQ(Icons(), c.expected) << c.what;
    Input::State().ReleaseAll();
  }
  // The start hint follows too while it is up (the first press above did not start the
  // craft: only a key or the primary button does, and the delay still runs).
  EXPECT_EQ(StartHint(), "pointer ");
}

}  // namespace
}  // namespace hw::test
