// The assist settings at the craft: what climbs in each input mode, for each
// player on their own, remapped keys, and the game speed through the world-time
// factor.
#include <gtest/gtest.h>

#include <vector>

#include "craft_fixture.h"
#include "engine/input/actions.h"
#include "engine/ui/button.h"
#include "game/core/assist_settings.h"
#include "game/core/pref_keys.h"
#include "game/player/camera_follow.h"
#include "game/ui/button_feel.h"

namespace hw::test {
namespace {

class PlayerAssistTest : public CraftTest {
 protected:
  ~PlayerAssistTest() override {
    assist::Use({});
    Actions::ResetBindings();
    Time::setWorldTimeFactor(1.0f);
  }
  static void SetMode(int player, assist::InputMode m) {
    assist::Settings s = assist::Current();
    s.inputMode[player - 1] = m;
    assist::Use(s);
  }
  // Flying at once, as the two-player start does it (no start delay).
  void Fly(PlayerController* pc) {
    pc->gameStarted = true;
    pc->canStart = false;
    Time::setTimeScale(1.0f);
  }
  // Climbing: the smoothed vertical speed after half a second points up.
  bool Climbs(PlayerController* pc) {
    Step(30);
    return pc->currentVerticalVelocity > 0.0f;
  }
  void Tap(KeyCode k) {
    PressKey(k);
    Step(1);
    ReleaseKey(k);
  }
};

TEST_F(PlayerAssistTest, HoldClimbsWhileHeld) {
  PlayerController* pc = MakeCraft(1, {0, 5, 0});
  Step(1);
  StartFlying(pc);
  EXPECT_FALSE(Climbs(pc));
  PressKey(KeyCode::Space);
  EXPECT_TRUE(Climbs(pc));
  ReleaseKey(KeyCode::Space);
  EXPECT_FALSE(Climbs(pc));
}

// The press that starts the run does not count; then each press flips, whether it
// is let go at once or held.
TEST_F(PlayerAssistTest, ToggleFlipsOnEachPressOfThePlayersClimbInputs) {
  SetMode(1, assist::InputMode::Toggle);
  PlayerController* pc = MakeCraft(1, {0, 5, 0});
  Step(1);
  StartFlying(pc);
  EXPECT_FALSE(Climbs(pc)) << "a flight begins diving";
  Tap(KeyCode::Space);
  EXPECT_TRUE(Climbs(pc)) << "climbing after a tap";
  EXPECT_TRUE(Climbs(pc)) << "and on, with nothing held";
  PressKey(KeyCode::W);  // any of player 1's climb inputs
  EXPECT_FALSE(Climbs(pc));
  ReleaseKey(KeyCode::W);
  EXPECT_FALSE(Climbs(pc)) << "letting go changes nothing";
  OnNextFrameInput([](InputState& s) { s.PointerDown(10, 10); });
  Step(1);
  OnNextFrameInput([](InputState& s) { s.PointerUp(10, 10); });
  EXPECT_TRUE(Climbs(pc)) << "a click toggles too";
  Tap(KeyCode::Up);
  EXPECT_TRUE(Climbs(pc)) << "player 2's key is not player 1's";
}

TEST_F(PlayerAssistTest, AnyKeyHoldsWithEveryKeyAndButton) {
  SetMode(1, assist::InputMode::AnyKey);
  PlayerController* pc = MakeCraft(1, {0, 5, 0});
  Step(1);
  StartFlying(pc);
  for (KeyCode k : {KeyCode::K, KeyCode::Return, KeyCode::Left, KeyCode::JoystickButton3}) {
    SCOPED_TRACE(KeyName(k));
    PressKey(k);
    EXPECT_TRUE(Climbs(pc));
    ReleaseKey(k);
    EXPECT_FALSE(Climbs(pc));
  }
}

TEST_F(PlayerAssistTest, TogglePressesCountOnceAFrameAtAnyGameSpeed) {
  // At half speed a frame may run no physics step, or (long frames) several.
  Time::setWorldTimeFactor(0.5f);
  SetMode(1, assist::InputMode::Toggle);
  PlayerController* pc = MakeCraft(1, {0, 5, 0});
  Step(1);
  StartFlying(pc);
  for (float dt : {1.0f / 120.0f, 1.0f / 60.0f, 0.1f}) {
    SCOPED_TRACE(dt);
    const bool before = pc->IsToggleClimbing();
    PressKey(KeyCode::Space);
    Step(1, dt);
    ReleaseKey(KeyCode::Space);
    Step(1, dt);
    EXPECT_NE(pc->IsToggleClimbing(), before);
  }
}

TEST_F(PlayerAssistTest, InTwoPlayerEachPlayersModeAndKeysAreTheirsAlone) {
  UseScene("TwoPlayer");
  Prefs::Use(PrefStore::OpenInMemory());
  Prefs::SetInt(keys::AssistInputMode(1), 1);      // player 1 toggles
  Prefs::SetString(keys::AssistClimbKey(2), "L");  // player 2 holds L
  assist::Apply(true);
  PlayerController* p1 = MakeCraft(1, {0, 5, 0});
  PlayerController* p2 = MakeCraft(2, {0, 5, 4});
  Step(1);
  Fly(p1);
  Fly(p2);
  Tap(KeyCode::Space);
  EXPECT_TRUE(Climbs(p1));
  EXPECT_FALSE(p2->currentVerticalVelocity > 0.0f) << "player 1's toggle is not player 2's";
  PressKey(KeyCode::Up);
  EXPECT_FALSE(Climbs(p2)) << "Up no longer holds player 2";
  ReleaseKey(KeyCode::Up);
  PressKey(KeyCode::L);
  EXPECT_TRUE(Climbs(p2));
  EXPECT_TRUE(p1->currentVerticalVelocity > 0.0f) << "player 1 still climbs by its toggle";
  ReleaseKey(KeyCode::L);
  EXPECT_FALSE(Climbs(p2)) << "player 2 holds, it does not toggle";
  // The touch halves toggle player 1 too.
  p1->OnTouchDown();
  p1->OnTouchUp();
  EXPECT_FALSE(Climbs(p1));
  Prefs::Use(nullptr);
}

// The same game time flies the same way: at 50 % two real seconds take the craft
// where one takes it at full speed, at 70 % where 1.4 do.
TEST_F(PlayerAssistTest, GameSpeedSlowsTheFlightButNotTheRealTimeStartDelay) {
  struct Run {
    float factor;
    std::vector<float> x;  // distance flown after each frame
    float startSeconds = 0;
  };
  Run runs[] = {{1.0f}, {0.5f}, {0.7f}};
  for (Run& r : runs) {
    NewWorld("_Level_1-10");
    Time::setWorldTimeFactor(r.factor);
    PlayerController* pc = MakeCraft(1, {0, 5, 0});
    Step(1);
    const float t0 = Time::unscaledTime();
    pc->OnTouchDown();  // starts the delay as a press does
    pc->OnTouchUp();
    while (!pc->gameStarted) Step(1);
    r.startSeconds = Time::unscaledTime() - t0;
    const float x0 = pc->transform()->position().x;
    for (int i = 0; i < 120; ++i) {
      Step(1);
      r.x.push_back(pc->transform()->position().x - x0);
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  }
  EXPECT_NEAR(runs[1].startSeconds, runs[0].startSeconds, 1.0f / 30.0f) << "the start delay is real time";
  EXPECT_GT(runs[0].x[119], 4.0f);
  EXPECT_NEAR(runs[1].x[119], runs[0].x[59], 0.02f);
  EXPECT_NEAR(runs[2].x[119], runs[0].x[83], 0.02f);
  EXPECT_LT(runs[1].x[119], 0.6f * runs[0].x[119]);
}

}  // namespace
}  // namespace hw::test

// Reduced motion: the UI's punch of a pressed button and the camera's kick at a
// ring are left out; the button is still heard.
namespace hw::test {
namespace {

TEST_F(PlayerAssistTest, ReducedMotionLeavesOutTheUiPunchesAndTheCameraKick) {
  GameObject* canvas = Make("Canvas");
  canvas->AddComponent<ButtonFeel>();
  GameObject* buttonObject = Make("Button", canvas->transform());
  auto* button = buttonObject->AddComponent<Button>();
  auto* follow = Make("Main Camera")->AddComponent<CameraFollow>();
  Step(1);
  for (bool calm : {false, true}) {
    SCOPED_TRACE(calm ? "reduced motion" : "as shipped");
    assist::Settings s;
    s.reduceMotion = calm;
    assist::Use(s);
    button->Press();
    const Vec3 kickBefore = follow->KickOffset();
    follow->Kick({0.5f, 0.2f, 0});
    const bool kicked = follow->KickOffset() != kickBefore;
    Step(3);
    const bool buttonMoved = buttonObject->transform()->localScale() != Vec3::One();
    EXPECT_EQ(buttonMoved, !calm);
    EXPECT_EQ(kicked, !calm);
    StepSeconds(1.0f);  // the punches and the kick are over
  }
}

}  // namespace
}  // namespace hw::test
