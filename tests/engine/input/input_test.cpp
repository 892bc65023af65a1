#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace hw {
namespace {

TEST(InputTest, EdgesLastOneFrameAndRepeatsAreIgnored) {
  InputState s;
  s.KeyDown(KeyCode::Space);
  EXPECT_TRUE(s.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(s.GetKey(KeyCode::Space));
  s.BeginFrame();
  s.KeyDown(KeyCode::Space, true);  // repeat
  EXPECT_FALSE(s.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(s.AnyKey());
  EXPECT_FALSE(s.AnyKeyDown());
  s.KeyUp(KeyCode::Space);
  EXPECT_TRUE(s.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(s.GetKey(KeyCode::Space));
}

TEST(InputTest, TouchesCountAsThePrimaryButton) {
  InputState s;
  s.TouchDown(1, 10, 10);
  s.TouchDown(2, 20, 20);
  EXPECT_TRUE(s.GetMouseButtonDown(0));
  EXPECT_TRUE(s.GetMouseButton(0));
  EXPECT_EQ(s.TouchCount(), 2);
  s.BeginFrame();
  s.TouchUp(1, 10, 10);
  EXPECT_TRUE(s.GetMouseButton(0));  // one finger still down
  EXPECT_FALSE(s.GetMouseButtonUp(0));
  s.TouchUp(2, 20, 20);
  EXPECT_TRUE(s.GetMouseButtonUp(0));
  EXPECT_FALSE(s.GetMouseButton(0));
}

TEST(InputTest, KeyNamesAsSdlSpellsThem) {
  EXPECT_EQ(KeyFromName("Space"), KeyCode::Space);
  EXPECT_EQ(KeyFromName("w"), KeyCode::W);
  EXPECT_EQ(KeyFromName("Up"), KeyCode::Up);
  EXPECT_EQ(KeyFromName("Escape"), KeyCode::Escape);
  EXPECT_EQ(KeyFromName("Return"), KeyCode::Return);
  EXPECT_EQ(KeyFromName("Nope"), KeyCode::None);
  EXPECT_STREQ(KeyName(KeyCode::Return), "Return");
}

TEST(InputTest, ControllersHotPlug) {
  InputState s;
  s.ControllerAdded(3, "Pad A");
  s.ControllerAdded(4, "Pad B");
  s.ControllerRemoved(3);
  EXPECT_EQ(s.GetJoystickNames(), std::vector<std::string>{"Pad B"});
}

}  // namespace
}  // namespace hw
