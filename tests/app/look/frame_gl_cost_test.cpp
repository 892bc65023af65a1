// A level-1 frame at quality Low costs the GL at most 150 draws and 1,000 calls of
// any kind (the scene, its shadows, the screen passes and the UI together):
// repeated meshes draw instanced, state is set only where it changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/options.h"
#include "app/windowed_runner.h"
#include "engine/core/paths.h"
#include "engine/platform/gl.h"
#include "engine/render/render_quality.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;

TEST(FrameGlCost, LevelOneAtQualityLowStaysUnderItsBudget) {
  const fs::path dir = fs::path(HW_TEST_BINARY_DIR) / "frame_gl_cost";
  fs::remove_all(dir);
  fs::create_directories(dir);
  Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  QualitySettings::SetQualityLevel(0);
  app::Options o;
  o.scene = "_Level_1-10";
  o.contentDir = HW_TEST_CONTENT_DIR;
  o.prefsPath = (dir / "prefs.db").string();
  o.width = 640;  // the counts do not depend on the size; the test's time does
  o.height = 360;
  app::WindowedRunner runner;
  std::string why;
  ASSERT_TRUE(runner.Open(o, /*hidden=*/true, &why)) << why;
  // The environment scene loads over the first frames.
  for (int i = 0; i < 12; ++i) runner.RunFixedFrame(1.0f / 60);
  ResetGlCalls();
  runner.RunFixedFrame(1.0f / 60);
  const GlCallCounts c = GlCalls();
  runner.Close();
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

}  // namespace
}  // namespace hw::test
