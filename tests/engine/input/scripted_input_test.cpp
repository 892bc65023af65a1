#include <gtest/gtest.h>

#include "engine/input/scripted_input.h"

namespace hw {
namespace {

TEST(ScriptedInputTest, EventsArriveOnTheirFrameAndClickReleasesNextFrame) {
  ScriptedInput s;
  std::string error;
  ASSERT_TRUE(s.Parse("# warm up\n\n2 down Space  # hold\n5 up Space\n3 click 10 20\n4 touch-down 7 1 2\n6 touch-up 7 1 2\n",
                      "script", error))
      << error;
  InputState in;
  std::vector<std::string> seen;
  for (int f = 0; f < 8; ++f) {
    in.BeginFrame();
    s.Apply(f, in);
    if (in.GetKeyDown(KeyCode::Space)) seen.push_back(std::to_string(f) + ":space-down");
    if (in.GetKeyUp(KeyCode::Space)) seen.push_back(std::to_string(f) + ":space-up");
    if (in.GetMouseButtonDown(0)) seen.push_back(std::to_string(f) + ":press");
    if (in.GetMouseButtonUp(0)) seen.push_back(std::to_string(f) + ":release");
  }
  // The touch lands while nothing else holds the primary button, so it makes its own edges.
  std::vector<std::string> expected = {"2:space-down", "3:press", "4:press", "4:release", "5:space-up", "6:release"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(in.MousePosition().x, 1.0f);
}

TEST(ScriptedInputTest, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"0 down Space\nabc up Space\n", "script:2: expected a frame number"},
      {"-1 down Space\n", "script:1: expected a frame number"},
      {"0 down Hyperspace\n", "script:1: unknown key \"Hyperspace\""},
      {"0 jump\n", "script:1: unknown action \"jump\""},
      {"0 press 1\n", "script:1: press needs X Y"},
      {"0 touch-down 1 2\n", "script:1: touch-down needs ID X Y"},
      {"0 click 1 2 3\n", "script:1: unexpected \"3\""},
      {"7\n", "script:1: missing action"},
      // Frames stop at the run cap, so click's release frame and a run's length never overflow.
      {"2147483647 click 1 1\n", "script:1: frame 2147483647 is past the last frame a run can have (99999999)"},
      {"2000000000 down Space\n", "script:1: frame 2000000000 is past the last frame"},
      {"100000000 up Space\n", "script:1: frame 100000000 is past the last frame"},
      {"99999999999 down Space\n", "script:1: expected a frame number"},
      {"0 press 1e39 1\n", "script:1: press needs X Y"},
  };
  for (auto& c : cases) {
    ScriptedInput s;
    std::string error;
    EXPECT_FALSE(s.Parse(c.text, "script", error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_TRUE(s.Events().empty());
  }
}

TEST(ScriptedInputTest, TheFocusGoesAndComesBackOnItsFrames) {
  ScriptedInput s;
  std::string error;
  ASSERT_TRUE(s.Parse("1 down W\n2 focus-lost\n4 focus-gained\n", "script", error)) << error;
  InputState in;
  std::string seen;
  for (int f = 0; f < 6; ++f) {
    in.BeginFrame();
    s.Apply(f, in);
    seen += in.HasFocus() ? (in.GetKey(KeyCode::W) ? 'W' : 'f') : '-';
  }
  EXPECT_EQ(seen, "fW--ff");  // the held key is released with the focus
}

TEST(ScriptedInputTest, TheLastFrameACapAllowsStillClicks) {
  ScriptedInput s;
  std::string error;
  ASSERT_TRUE(s.Parse("99999999 click 1 1\n", "script", error)) << error;
  EXPECT_EQ(s.LastFrame(), ScriptedInput::kMaxFrame);  // the release
}

TEST(ScriptedInputTest, AFolderIsNotAScript) {
  ScriptedInput s;
  std::string error;
  EXPECT_FALSE(s.LoadFile(".", error));
  EXPECT_NE(error.find(".: is a folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace hw
