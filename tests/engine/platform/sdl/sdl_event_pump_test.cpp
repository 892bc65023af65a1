/*
 * Turns hand-made SDL events into engine input and checks the result, without going through SDL's
 * own event queue. A fixture owns an input state, a pump bound to it and a window report; each
 * event goes through the pump's Handle, which changes the input state, the window report or both.
 * Edge queries such as GetKeyDown depend on BeginFrame, so the tests call it wherever one frame
 * must end before the next event. The key tables are checked on their own, without a pump.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/sdl/sdl_event_pump.h"
#include "engine/platform/sdl/key_map.h"

namespace hw {
namespace {

// Only the keycode is filled in and the scancode stays zero, so the pump has to find the key from
// `sym` alone.
SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Window(Uint8 what, int w = 0, int h = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = 9999;  // no such window: the event's own size is used
  e.window.data1 = w;
  e.window.data2 = h;
  return e;
}

TEST(KeyMapping, SdlKeysAndPadButtons) {
  struct Case { SDL_Keycode sym; KeyCode key; };
  // The ends of the letter, digit and function key runs are sampled. Keypad Enter shares Return
  // with the main key, and Caps Lock shows that a key with no counterpart gives None.
  const Case cases[] = {{SDLK_a, KeyCode::A},         {SDLK_z, KeyCode::Z},          {SDLK_0, KeyCode::Alpha0},
                        {SDLK_9, KeyCode::Alpha9},    {SDLK_SPACE, KeyCode::Space},  {SDLK_RETURN, KeyCode::Return},
                        {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_UP, KeyCode::Up},
                        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_F12, KeyCode::F12},  {SDLK_F1, KeyCode::F1},
                        {SDLK_CAPSLOCK, KeyCode::None}};
  for (const Case& c : cases) EXPECT_EQ(KeyFromSdlKeycode(c.sym), c.key) << SDL_GetKeyName(c.sym);
  EXPECT_EQ(KeyFromControllerButton(SDL_CONTROLLER_BUTTON_A), KeyCode::JoystickButton0);
  EXPECT_EQ(KeyFromControllerButton(SDL_CONTROLLER_BUTTON_START), KeyCode::JoystickButton7);
  // The d-pad drives menus as the arrow keys do.
  EXPECT_EQ(KeyFromControllerButton(SDL_CONTROLLER_BUTTON_DPAD_UP), KeyCode::Up);
  EXPECT_EQ(KeyFromControllerButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), KeyCode::Down);
  EXPECT_EQ(KeyFromControllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), KeyCode::Left);
  EXPECT_EQ(KeyFromControllerButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), KeyCode::Right);
  EXPECT_EQ(KeyFromControllerButton(SDL_CONTROLLER_BUTTON_GUIDE), KeyCode::None);
}

class EventPumpTest : public ::testing::Test {
 protected:
  // The input state is declared before the pump because the pump's initialiser takes it by
  // reference, and members are built in order of declaration.
  InputState input;
  SdlEventPump pump{input};
  // Reports add up here over several Send calls; a test that needs a clean one resets it by hand.
  WindowEvents out;
  void Send(const SDL_Event& e) { pump.Handle(e, out); }
};

TEST_F(EventPumpTest, KeysWithRepeatsIgnored) {
  input.BeginFrame();
  Send(Key(SDL_KEYDOWN, SDLK_SPACE));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  // The new frame ends the "down" edge. The repeat that follows must not raise it again, yet the
  // key still counts as held until its KEYUP.
  input.BeginFrame();
  Send(Key(SDL_KEYDOWN, SDLK_SPACE, true));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  Send(Key(SDL_KEYUP, SDLK_SPACE));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));
}

TEST_F(EventPumpTest, MouseIsScaledToDrawablePixelsAndOnlyLeftIsPrimary) {
  // With a scale of 2, the click at (10, 20) in window units must be read back as (20, 40) in
  // drawable pixels.
  pump.SetWindowMetrics(400, 300, 2.0f);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10;
  e.button.y = 20;
  Send(e);
  EXPECT_FALSE(input.GetMouseButton(0));
  e.button.button = SDL_BUTTON_LEFT;
  Send(e);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.MousePosition(), Vec2(20, 40));
  // Mouse events SDL makes up from touches are ignored; the touch itself counts.
  e.type = SDL_MOUSEBUTTONUP;
  // This release is marked as coming from a touch, so the button must stay held until the same
  // release arrives from a real mouse.
  e.button.which = SDL_TOUCH_MOUSEID;
  Send(e);
  EXPECT_TRUE(input.GetMouseButton(0));
  e.button.which = 0;
  Send(e);
  EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(EventPumpTest, TouchesUseWindowPixelsAndCountAsPrimary) {
  // SDL gives finger positions as fractions of the window: 0.5 of 400 and 0.25 of 200 make (200,
  // 50). The later move to x = 1.0 gives 400, the full width, with y unchanged.
  pump.SetWindowMetrics(400, 200, 1.0f);
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 3;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  input.BeginFrame();
  Send(e);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.MousePosition(), Vec2(200, 50));
  e.type = SDL_FINGERMOTION;
  e.tfinger.x = 1.0f;
  Send(e);
  EXPECT_EQ(input.MousePosition(), Vec2(400, 50));
  e.type = SDL_FINGERUP;
  Send(e);
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(EventPumpTest, WindowStateQuitResizeMinimiseAndFocus) {
  Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480));
  EXPECT_TRUE(out.resized);
  EXPECT_EQ(out.drawableWidth, 640);
  EXPECT_EQ(out.drawableHeight, 480);
  // Without this reset the flag from the first event would still be set, and the check on the
  // repeated size would fail.
  out = {};
  Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480));
  EXPECT_FALSE(out.resized);  // same size again is no resize
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(pump.Minimised());
  Send(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(pump.Minimised());
  // Keys held while focus goes elsewhere are released.
  Send(Key(SDL_KEYDOWN, SDLK_w));
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(out.focusLost);
  EXPECT_FALSE(input.GetKey(KeyCode::W));
  SDL_Event q{};
  q.type = SDL_QUIT;
  Send(q);
  EXPECT_TRUE(out.quitRequested);
}

// The game pauses a flying run on either; the report lasts one frame.
TEST_F(EventPumpTest, FocusLossAndMinimisingAreReportedForTheFrame) {
  input.BeginFrame();
  EXPECT_FALSE(input.FocusLostThisFrame());
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(input.FocusLostThisFrame());
  input.BeginFrame();
  EXPECT_FALSE(input.FocusLostThisFrame());
  // Coming back from the minimised state is not a loss of focus, so the report must stay off.
  Send(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(input.FocusLostThisFrame());
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(input.FocusLostThisFrame());
}

TEST_F(EventPumpTest, PadButtonsAreJoystickKeysAndUnknownPadsAreIgnored) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  input.BeginFrame();
  // No pad has been added yet, but the button still reaches the shared joystick keys.
  Send(e);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::JoystickButton1));
  e.type = SDL_CONTROLLERBUTTONUP;
  Send(e);
  EXPECT_FALSE(input.GetKey(KeyCode::JoystickButton1));
  // The button is also told to its own pad.
  input.ControllerAdded(11, "Pad one");
  input.ControllerAdded(12, "Pad two");
  e.type = SDL_CONTROLLERBUTTONDOWN;
  // Pads are told apart by id and listed in the order they were added, so id 12 is index 1 and
  // index 0 must stay untouched.
  e.cbutton.which = 12;
  Send(e);
  EXPECT_FALSE(input.ControllerHeld(0));
  EXPECT_TRUE(input.ControllerHeld(1));
  e.type = SDL_CONTROLLERBUTTONUP;
  Send(e);
  EXPECT_FALSE(input.ControllerHeld(1));
  input.ControllerRemoved(11);
  input.ControllerRemoved(12);
  // A device index with no pad behind it adds nothing; a removal of an unknown id is harmless.
  SDL_Event add{};
  add.type = SDL_CONTROLLERDEVICEADDED;
  // In an "added" event `which` is a device index, while in the "removed" event below it is the
  // pad's instance id.
  add.cdevice.which = 42;
  Send(add);
  EXPECT_TRUE(input.GetJoystickNames().empty());
  input.ControllerAdded(7, "Pad");
  SDL_Event rem{};
  rem.type = SDL_CONTROLLERDEVICEREMOVED;
  rem.cdevice.which = 7;
  Send(rem);
  EXPECT_TRUE(input.GetJoystickNames().empty());
  EXPECT_EQ(pump.ControllerCount(), 0);
}

}  // namespace
}  // namespace hw
