#include <gtest/gtest.h>

#include "engine/input/actions.h"

namespace hw {
namespace {

class ActionsTest : public ::testing::Test {
 protected:
  ActionsTest() {
    Input::State().ReleaseAll();
    Input::State().BeginFrame();
    Actions::ResetBindings();
  }
  ~ActionsTest() override {
    Input::State().ReleaseAll();
    Input::State().BeginFrame();
    Actions::ResetBindings();
  }
};

// What each shipped binding answers, from which sources, held and on the frame it went down.
TEST_F(ActionsTest, ShippedTableAnswersForEachInput) {
  enum Feed { Key, Pointer, Controller };
  struct Case {
    Feed feed;
    KeyCode key;
    int controller;
    Action action;
    unsigned sources;
    bool held, pressed;
  } cases[] = {
      {Key, KeyCode::Space, 0, Action::HoldPlayer1, kFromAnything, true, true},
      {Key, KeyCode::W, 0, Action::HoldPlayer1, kFromKeys, true, true},
      {Key, KeyCode::Up, 0, Action::HoldPlayer1, kFromAnything, false, false},
      {Key, KeyCode::Up, 0, Action::HoldPlayer2, kFromKeys, true, true},
      {Key, KeyCode::Up, 0, Action::NavigateUp, kFromAnything, true, true},
      {Pointer, KeyCode::None, 0, Action::HoldPlayer1, kFromKeys | kFromPointer, true, true},
      // In the race the pointer presses a half of the screen, not a craft.
      {Pointer, KeyCode::None, 0, Action::HoldPlayer1, kFromKeys | kFromControllers, false, false},
      {Pointer, KeyCode::None, 0, Action::HoldPlayer2, kFromAnything, false, false},
      // The first controller flies player 1, the second player 2; a controller reports holds only.
      {Controller, KeyCode::None, 0, Action::HoldPlayer1, kFromKeys | kFromControllers, true, false},
      {Controller, KeyCode::None, 0, Action::HoldPlayer1, kFromKeys | kFromPointer, false, false},
      {Controller, KeyCode::None, 0, Action::HoldPlayer2, kFromAnything, false, false},
      {Controller, KeyCode::None, 1, Action::HoldPlayer2, kFromAnything, true, false},
      {Key, KeyCode::Escape, 0, Action::Pause, kFromAnything, true, true},
      {Key, KeyCode::P, 0, Action::Pause, kFromAnything, true, true},
      {Key, KeyCode::JoystickButton7, 0, Action::Pause, kFromAnything, true, true},
      {Key, KeyCode::Escape, 0, Action::Back, kFromAnything, true, true},
      {Key, KeyCode::P, 0, Action::Back, kFromAnything, false, false},
      {Key, KeyCode::Space, 0, Action::Revive, kFromAnything, true, true},
      {Key, KeyCode::Return, 0, Action::Confirm, kFromAnything, true, true},
      {Key, KeyCode::JoystickButton0, 0, Action::Confirm, kFromAnything, true, true},
      {Key, KeyCode::JoystickButton1, 0, Action::Back, kFromAnything, true, true},
      {Key, KeyCode::Tab, 0, Action::NavigateNext, kFromAnything, true, true},
      {Key, KeyCode::RightShift, 0, Action::NavigateReverse, kFromAnything, true, true},
      {Key, KeyCode::Left, 0, Action::NavigateRight, kFromAnything, false, false},
  };
  for (const Case& c : cases) {
    InputState& in = Input::State();
    in.ReleaseAll();
    in.ControllerAdded(10, "first");
    in.ControllerAdded(11, "second");
    in.BeginFrame();
    if (c.feed == Key) in.KeyDown(c.key);
    if (c.feed == Pointer) in.PointerDown(5, 5);
    if (c.feed == Controller) in.ControllerButton(c.controller == 0 ? 10 : 11, true);
    const std::string what = std::string(KeyName(c.key)) + " feed " + std::to_string(c.feed) + " action " +
                             std::to_string(static_cast<int>(c.action));
    EXPECT_EQ(Actions::Held(c.action, c.sources), c.held) << what;
    EXPECT_EQ(Actions::Pressed(c.action, c.sources), c.pressed) << what;
    in.BeginFrame();  // the next frame: still held, no longer pressed
    EXPECT_EQ(Actions::Held(c.action, c.sources), c.held) << what;
    EXPECT_FALSE(Actions::Pressed(c.action, c.sources)) << what;
    in.ControllerRemoved(10);
    in.ControllerRemoved(11);
  }
}

TEST_F(ActionsTest, RemappingChangesWhatTheGameReadsAndWhatIsPressedForAPlayer) {
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer1), KeyCode::Space);
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer2), KeyCode::Up);
  Actions::SetBindings({{Action::HoldPlayer1, kFromKeys, KeyCode::J, 0}, {Action::Pause, kFromKeys, KeyCode::F1, 0}});
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer1), KeyCode::J);
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer2), KeyCode::None);
  Input::State().KeyDown(KeyCode::Space);
  EXPECT_FALSE(Actions::Held(Action::HoldPlayer1));
  Input::State().KeyDown(KeyCode::J);
  EXPECT_TRUE(Actions::Held(Action::HoldPlayer1));
  Input::State().KeyDown(KeyCode::Escape);
  EXPECT_FALSE(Actions::Pressed(Action::Pause));
  Input::State().KeyDown(KeyCode::F1);
  EXPECT_TRUE(Actions::Pressed(Action::Pause));
  Actions::ResetBindings();
  EXPECT_EQ(Actions::Bindings().size(), Actions::DefaultBindings().size());
  EXPECT_TRUE(Actions::Pressed(Action::Pause));  // Escape again
}

}  // namespace
}  // namespace hw
