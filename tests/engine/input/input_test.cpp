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

TEST(InputTest, EachControllerHoldsOnItsOwnInConnectionOrder) {
  InputState s;
  s.ControllerAdded(8, "First");
  s.ControllerAdded(5, "Second");
  s.ControllerButton(5, true);
  EXPECT_FALSE(s.ControllerHeld(0));
  EXPECT_TRUE(s.ControllerHeld(1));
  // Two buttons down, one up: still held.
  s.ControllerButton(8, true);
  s.ControllerButton(8, true);
  s.ControllerButton(8, false);
  EXPECT_TRUE(s.ControllerHeld(0));
  s.ControllerButton(8, false);
  s.ControllerButton(8, false);  // an extra release is harmless
  EXPECT_FALSE(s.ControllerHeld(0));
  // Unplugging the first makes the second the first; a release of everything lets go.
  s.ControllerRemoved(8);
  EXPECT_TRUE(s.ControllerHeld(0));
  s.ReleaseAll();
  EXPECT_FALSE(s.ControllerHeld(0));
  EXPECT_FALSE(s.ControllerHeld(2));
  s.ControllerButton(99, true);  // an unknown pad changes nothing
  EXPECT_FALSE(s.ControllerHeld(0));
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

TEST(InputTest, TheFocusIsAwayFromItsLossUntilItComesBackOrAPressShowsItIsBack) {
  InputState in;
  EXPECT_TRUE(in.HasFocus());
  struct Step {
    const char* what;
    void (*act)(InputState&);
    bool focused;
  };
  const Step steps[] = {
      {"lost", [](InputState& s) { s.FocusLost(); }, false},
      {"next frame", [](InputState& s) { s.BeginFrame(); }, false},
      {"gained", [](InputState& s) { s.FocusGained(); }, true},
      {"lost again", [](InputState& s) { s.FocusLost(); }, false},
      {"a key goes down", [](InputState& s) { s.KeyDown(KeyCode::Space); }, true},
      {"lost, keys released", [](InputState& s) { s.ReleaseAll(); s.FocusLost(); }, false},
      {"the pointer goes down", [](InputState& s) { s.PointerDown(1, 1); }, true},
      {"lost once more", [](InputState& s) { s.FocusLost(); }, false},
      {"a finger goes down", [](InputState& s) { s.TouchDown(3, 1, 1); }, true},
      {"lost, then everything reset", [](InputState& s) { s.FocusLost(); s.ReleaseAll(); }, true},
  };
  for (const Step& step : steps) {
    step.act(in);
    EXPECT_EQ(in.HasFocus(), step.focused) << step.what;
  }
}

TEST(InputTest, TheLastDeviceIsWhereTheLastPressCameFrom) {
  InputState s;
  EXPECT_EQ(s.LastDevice(), InputDevice::None);
  struct Step {
    const char* what;
    void (*press)(InputState&);
    InputDevice expected;
  };
  const Step steps[] = {
      {"a finger", [](InputState& i) { i.TouchDown(1, 10, 10); }, InputDevice::Touch},
      {"a key", [](InputState& i) { i.KeyDown(KeyCode::Space); }, InputDevice::KeyboardMouse},
      {"a controller button (sent as a key, then as the pad's)",
       [](InputState& i) {
         i.KeyDown(KeyCode::JoystickButton0);
         i.ControllerButton(7, true);
       },
       InputDevice::Controller},
      {"releases change nothing",
       [](InputState& i) {
         i.KeyUp(KeyCode::Space);
         i.TouchUp(1, 10, 10);
         i.ControllerButton(7, false);
       },
       InputDevice::Controller},
      {"the mouse", [](InputState& i) { i.PointerDown(5, 5); }, InputDevice::KeyboardMouse},
  };
  s.ControllerAdded(7, "pad");
  for (const Step& step : steps) {
    step.press(s);
    EXPECT_EQ(s.LastDevice(), step.expected) << step.what;
  }
  s.ReleaseAll();
  EXPECT_EQ(s.LastDevice(), InputDevice::KeyboardMouse);
}

}  // namespace
}  // namespace hw
