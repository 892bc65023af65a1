// What a drawn frame costs. A level-1 frame at quality Low makes at most 150 draws
// and 1,000 GL calls of any kind (the scene, its shadows, the screen passes and the
// UI together): repeated meshes draw instanced, state is set only where it changes.
// And a drawn frame allocates nothing on the heap, in the menu (with the shop's
// preview) and in a level (operator new is counted in this binary).
#include "bench/support/alloc_counter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/windowed_runner.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/platform/gl.h"
#include "engine/render/render_quality.h"
#include "game/menu/menu_manager.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<app::WindowedRunner> OpenScene(const char* scene, const char* folder) {
  const fs::path dir = fs::path(HW_TEST_BINARY_DIR) / folder;
  fs::remove_all(dir);
  fs::create_directories(dir);
  Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  QualitySettings::SetQualityLevel(0);
  app::Options o;
  o.scene = scene;
  o.contentDir = HW_TEST_CONTENT_DIR;
  o.prefsPath = (dir / "prefs.db").string();
  o.width = 640;  // the counts do not depend on the size; the test's time does
  o.height = 360;
  auto runner = std::make_unique<app::WindowedRunner>();
  std::string why;
  if (!runner->Open(o, /*hidden=*/true, &why)) {
    ADD_FAILURE() << why;
    return nullptr;
  }
  // The environment scene loads over the first frames.
  for (int i = 0; i < 12; ++i) runner->RunFixedFrame(1.0f / 60);
  return runner;
}

TEST(FrameGlCost, LevelOneAtQualityLowStaysUnderItsBudget) {
  auto runner = OpenScene("_Level_1-10", "frame_gl_cost_level");
  ASSERT_TRUE(runner);
  ResetGlCalls();
  runner->RunFixedFrame(1.0f / 60);
  const GlCallCounts c = GlCalls();
  runner->Close();
  const std::string counts = std::to_string(c.draws) + " draws, " + std::to_string(c.calls) + " calls, " +
                             std::to_string(c.uniforms) + " uniform writes, " + std::to_string(c.textureBinds) +
                             " texture binds";
  RecordProperty("counts", counts);
  EXPECT_GT(c.draws, 20) << "the level is drawn: " << counts;
  EXPECT_LE(c.draws, 150) << counts;
  EXPECT_LE(c.calls, 1000) << counts;
  EXPECT_LE(c.uniforms, 200) << counts;
  EXPECT_LE(c.textureBinds, 100) << counts;
}

struct Screen {
  const char* name;
  const char* scene;
  bool shop;  // the menu's single-player shop, with its rotating preview
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class FrameAllocations : public ::testing::TestWithParam<Screen> {};

TEST_P(FrameAllocations, ADrawnFrameAllocatesNothing) {
  const Screen s = GetParam();
  auto runner = OpenScene(s.scene, s.name);
  ASSERT_TRUE(runner);
  if (s.shop) {
    auto* menu = runner->world()->FindObjectOfType<MenuManager>();
    ASSERT_TRUE(menu);
    menu->ShowShopPanelForSinglePlayer(0);
    for (int i = 0; i < 10; ++i) runner->RunFixedFrame(1.0f / 60);
  }
  const long before = bench::AllocationCount();
  for (int i = 0; i < 20; ++i) runner->RunFixedFrame(1.0f / 60);
  const long allocations = bench::AllocationCount() - before;
  runner->Close();
  EXPECT_EQ(allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, FrameAllocations,
                         ::testing::Values(Screen{"MenuTitle", "MainMenu", false}, Screen{"MenuShop", "MainMenu", true},
                                           Screen{"LevelOne", "_Level_1-10", false}),
                         [](const ::testing::TestParamInfo<Screen>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hw::test
