// The options and input lines the run control adds: --dev, --size and focus loss.
#include <gtest/gtest.h>

#include <string>

#include "app/options.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace hw::test {
namespace {

// Both parses go through the same error string, and the ASSERTs stop the test before an empty
// result is dereferenced.
TEST(RunOptions, DevAndSizeAreReadAndBadSizesRefused) {
  std::string error;
  const char* good[] = {"hoopwing", "--dev", "--size", "720x1280"};
  auto o = app::ParseOptions(4, const_cast<char**>(good), error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->dev);
  EXPECT_EQ(o->width, 720);
  EXPECT_EQ(o->height, 1280);
  const char* plain[] = {"hoopwing"};
  // With no arguments the width falls back to 1280, so the 720 above can only have come from
  // --size.
  o = app::ParseOptions(1, const_cast<char**>(plain), error);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->dev);
  EXPECT_EQ(o->width, 1280);
  // Each entry breaks the form in its own way: a missing part, a size too small, a third number, a
  // trailing space or a minus sign.
  for (const char* bad : {"720", "720x", "x1280", "10x10", "720x1280x2", "720x1280 ", "-720x1280"}) {
    const char* argv[] = {"hoopwing", "--size", bad};
    EXPECT_FALSE(app::ParseOptions(3, const_cast<char**>(argv), error)) << bad;
    EXPECT_NE(error.find("--size"), std::string::npos) << bad;
  }
}

TEST(RunOptions, AFocusLossInAScriptIsReportedForOneFrameAndReleasesHeldKeys) {
  ScriptedInput script;
  std::string error;
  ASSERT_TRUE(script.Parse("0 down Space\n2 focus-lost\n", "test", error)) << error;
  EXPECT_FALSE(script.Parse("2 focus-lost now\n", "test", error));
  // Loaded again after the refused script, so the loop below doesn't depend on what a failed parse
  // leaves behind.
  ASSERT_TRUE(script.Parse("0 down Space\n2 focus-lost\n", "test", error)) << error;
  InputState s;
  // Space is held in frames 0 and 1. Frame 2 reports the loss and lets go of it, and in frame 3
  // the report is gone while Space stays up.
  for (int f = 0; f < 4; ++f) {
    s.BeginFrame();
    script.Apply(f, s);
    EXPECT_EQ(s.FocusLostThisFrame(), f == 2) << f;
    EXPECT_EQ(s.GetKey(KeyCode::Space), f < 2) << f;
  }
}

}  // namespace
}  // namespace hw::test
