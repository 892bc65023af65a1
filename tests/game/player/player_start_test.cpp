// Set-up, waiting, the start delay, the input rules, the breath and the guard.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "craft_fixture.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/core/pref_keys.h"

namespace hw::test {
namespace {

// NaN compares unequal even to itself, so the guard tests check for finite or known replacement
// values instead.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using PlayerStartTest = CraftTest;

TEST_F(PlayerStartTest, SetUpStopsTimeAndConfiguresTheBody) {
  // Preferences are written before the craft exists, because set-up copies the coins into
  // sharedCoins and the best score into bestScore.
  Prefs::SetInt(keys::kCoin, 42);
  Prefs::SetInt(keys::kBestScore, 17);
  PlayerController* pc = MakeCraft(1);
  Step(1);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(log.Contains("xxxxxx7777"));
  EXPECT_FALSE(pc->gameStarted);
  EXPECT_TRUE(pc->canStart);
  Rigidbody* body = pc->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(pc->rb.Get(), body);
  EXPECT_FALSE(body->useGravity);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_FLOAT_EQ(body->drag, 0.5f);
  EXPECT_FLOAT_EQ(body->angularDrag, 10.0f);
  EXPECT_EQ(body->constraints, 56);
  EXPECT_EQ(body->interpolation, RigidbodyInterpolation::Interpolate);
  // Any continuous mode will do; only Discrete is ruled out.
  EXPECT_NE(body->collisionDetectionMode, CollisionDetectionMode::Discrete);
  EXPECT_EQ(pc->bestScore, 17);
  EXPECT_EQ(PlayerController::alivePlayerCount, 2);
  EXPECT_EQ(PlayerController::sharedCoins, 42);
  EXPECT_EQ(Time::targetFrameRate(), 60);
}

// The counters start at 7 and 3, which differ from the 2 and 42 that player 1 would write, so a
// write by player 2 could not go unnoticed.
TEST_F(PlayerStartTest, OnlyPlayerOneInitialisesTheSharedCounters) {
  Prefs::SetInt(keys::kCoin, 42);
  PlayerController::alivePlayerCount = 7;
  PlayerController::sharedCoins = 3;
  MakeCraft(2);
  Step(1);
  EXPECT_EQ(PlayerController::alivePlayerCount, 7);
  EXPECT_EQ(PlayerController::sharedCoins, 3);
}

// The craft adds the missing body itself, keeps it in rb and gives it the same constraints as a
// body that was already there.
TEST_F(PlayerStartTest, ACraftWithoutABodyGetsOne) {
  GameObject* g = Make("Bare");
  auto* pc = g->AddComponent<PlayerController>();
  Step(1);
  ASSERT_NE(g->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(pc->rb.Get(), g->GetComponent<Rigidbody>());
  EXPECT_EQ(g->GetComponent<Rigidbody>()->constraints, 56);
}

// The parameter is the time scale forced on the game after the press.
class StartDelayTest : public CraftTest, public testing::WithParamInterface<float> {};

TEST_P(StartDelayTest, StartsOnePointFiveRealSecondsAfterThePressWhateverTheTimeScale) {
  PlayerController* pc = MakeCraft(1);
  Step(1);
  PressKey(KeyCode::Space);
  Step(1);
  ASSERT_TRUE(pc->startDelayActive);
  // Read after the frame that handled the press, so it is the same clock value the craft added 1.5
  // s to.
  const float pressedAt = Time::unscaledTime();
  EXPECT_FLOAT_EQ(pc->startDelayEndUnscaledTime, pressedAt + 1.5f);
  ReleaseKey(KeyCode::Space);
  Time::setTimeScale(GetParam());  // something else changing time must not move the start
  // A second press during the delay changes nothing.
  Step(10);
  PressKey(KeyCode::Space);
  Step(1);
  EXPECT_FLOAT_EQ(pc->startDelayEndUnscaledTime, pressedAt + 1.5f);
  // The limit of 3 s ends the loop if the start never comes; the ASSERT after it then reports the
  // failure.
  while (!pc->gameStarted && Time::unscaledTime() < pressedAt + 3.0f) {
    // As long as the game has not started, the clock must still be short of the 1.5 s mark.
    EXPECT_LT(Time::unscaledTime(), pressedAt + 1.5f + 1e-4f);
    Step(1);
  }
  ASSERT_TRUE(pc->gameStarted);
  EXPECT_GE(Time::unscaledTime(), pressedAt + 1.5f - 1e-4f);
  // The start can only happen on a frame, so it may come up to one frame, 1/60 s, after the mark.
  // The extra 1e-4 absorbs float rounding.
  EXPECT_LT(Time::unscaledTime(), pressedAt + 1.5f + 1.0f / 60.0f + 1e-4f);
  EXPECT_FALSE(pc->startDelayActive);
  // The start sets the scale to 1 itself, whichever value the parameter had forced.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(log.Contains("WaitForInputAfterRevival"));
}

// A delay counted in game time would fail here: at scale 0 it would never end, at 0.25 it would
// take 6 s and at 4 only 0.375 s.
INSTANTIATE_TEST_SUITE_P(TimeScales, StartDelayTest, testing::Values(0.0f, 0.25f, 1.0f, 4.0f));

// StartRuleTest has no rows for the pads and sends nothing for them; they are used by
// SteerRuleTest.
enum class Act { Space, W, Up, Mouse, Touch, Pad1, Pad2 };

struct StartRule {
  const char* scene;
  int player;
  Act act;
  bool startsDelay;
};

class StartRuleTest : public CraftTest, public testing::WithParamInterface<StartRule> {};

TEST_P(StartRuleTest, FirstInputStartsTheDelayOnlyWhereTheRulesSaySo) {
  const StartRule& r = GetParam();
  UseScene(r.scene);
  PlayerController* pc = MakeCraft(r.player);
  Step(1);
  switch (r.act) {
    case Act::Space: PressKey(KeyCode::Space); break;
    case Act::W: PressKey(KeyCode::W); break;
    case Act::Up: PressKey(KeyCode::Up); break;
    // The pointer press is queued and reaches the craft in the Step after the switch, whereas a
    // touch calls the craft's handler directly.
    case Act::Mouse: OnNextFrameInput([](InputState& s) { s.PointerDown(10, 10); }); break;
    case Act::Touch: pc->OnTouchDown(); break;
    case Act::Pad1:
    case Act::Pad2: break;
  }
  Step(1);
  EXPECT_EQ(pc->startDelayActive, r.startsDelay);
}

// In Level player 1 starts with any of these inputs, player 2 only with Up or a touch. In
// TwoPlayer the keys and the mouse start nothing and only a touch does.
INSTANTIATE_TEST_SUITE_P(
    ScenesAndPlayers, StartRuleTest,
    testing::Values(StartRule{"Level", 1, Act::Space, true}, StartRule{"Level", 1, Act::W, true},
                    StartRule{"Level", 1, Act::Up, true}, StartRule{"Level", 1, Act::Mouse, true},
                    StartRule{"Level", 1, Act::Touch, true}, StartRule{"Level", 2, Act::Space, false},
                    StartRule{"Level", 2, Act::Mouse, false}, StartRule{"Level", 2, Act::Up, true},
                    StartRule{"Level", 2, Act::Touch, true}, StartRule{"TwoPlayer", 1, Act::Space, false},
                    StartRule{"TwoPlayer", 1, Act::Mouse, false}, StartRule{"TwoPlayer", 2, Act::Up, false},
                    StartRule{"TwoPlayer", 1, Act::Touch, true}, StartRule{"TwoPlayer", 2, Act::Touch, true}));

struct SteerRule {
  const char* scene;
  int player;
  Act held;  // Touch: touchHeld
  bool climbs;
};

class SteerRuleTest : public CraftTest, public testing::WithParamInterface<SteerRule> {};

TEST_P(SteerRuleTest, HeldInputPerSceneAndPlayer) {
  const SteerRule& r = GetParam();
  UseScene(r.scene);
  GameObject* mobile = Make("MobileButtons");
  PlayerController* pc = MakeCraft(r.player);
  // Assigned before the first frame because the craft's set-up shows the buttons in TwoPlayer and
  // hides them in Level, which the last check relies on.
  pc->MobileController = mobile;
  Step(1);
  // Started as the two-player rules do it, so every scene starts the same way.
  pc->gameStarted = true;
  // Cleared along with gameStarted being set, so the craft is past its waiting state and the held
  // input is read as steering.
  pc->canStart = false;
  Time::setTimeScale(1.0f);
  switch (r.held) {
    case Act::Space: PressKey(KeyCode::Space); break;
    case Act::W: PressKey(KeyCode::W); break;
    case Act::Up: PressKey(KeyCode::Up); break;
    case Act::Mouse: OnNextFrameInput([](InputState& s) { s.PointerDown(10, 10); }); break;
    case Act::Touch: pc->OnTouchDown(); break;
    case Act::Pad1:
    case Act::Pad2:
      // Both pads are always connected in the same order, so 40 is the first and 41 the second.
      // The joystick key goes down in both cases and only the button on one device differs, so the
      // craft has to look at the device to know whose press it is.
      OnNextFrameInput([a = r.held](InputState& s) {
        s.ControllerAdded(40, "Pad one");
        s.ControllerAdded(41, "Pad two");
        s.KeyDown(KeyCode::JoystickButton0);
        s.ControllerButton(a == Act::Pad1 ? 40 : 41, true);
      });
      break;
  }
  Step(6);
  // Input state is reached through a static call and outlives the test, so the pads are taken out
  // again. Otherwise they could count as the first connected controllers in a later row.
  Input::State().ControllerRemoved(40);
  Input::State().ControllerRemoved(41);
  // After six frames, 0.1 s, the speed must be clearly up or clearly down; a craft that ignored
  // time and stayed at 0 would fail both ways.
  if (r.climbs) EXPECT_GT(pc->currentVerticalVelocity, 0.5f);
  else EXPECT_LT(pc->currentVerticalVelocity, -0.5f);
  EXPECT_EQ(mobile->activeSelf(), std::string(r.scene) == "TwoPlayer");
}

// Starting and steering follow different rules. For player 1 in Level, Up and a touch start the
// delay in StartRuleTest but do not make the craft climb here.
INSTANTIATE_TEST_SUITE_P(
    ScenesAndPlayers, SteerRuleTest,
    testing::Values(SteerRule{"Level", 1, Act::Space, true}, SteerRule{"Level", 1, Act::W, true},
                    SteerRule{"Level", 1, Act::Mouse, true}, SteerRule{"Level", 1, Act::Up, false},
                    SteerRule{"Level", 1, Act::Touch, false}, SteerRule{"Level", 2, Act::Up, true},
                    SteerRule{"Level", 2, Act::Space, false}, SteerRule{"Level", 2, Act::Mouse, false},
                    // Two players at one keyboard: player 1 holds Space or W, player 2 the Up Arrow;
                    // the mouse holds only through the on-screen halves.
                    SteerRule{"TwoPlayer", 1, Act::Space, true}, SteerRule{"TwoPlayer", 1, Act::W, true},
                    SteerRule{"TwoPlayer", 1, Act::Up, false}, SteerRule{"TwoPlayer", 1, Act::Mouse, false},
                    SteerRule{"TwoPlayer", 1, Act::Touch, true}, SteerRule{"TwoPlayer", 2, Act::Up, true},
                    SteerRule{"TwoPlayer", 2, Act::Space, false}, SteerRule{"TwoPlayer", 2, Act::Mouse, false},
                    // The first connected controller flies player 1, the second player 2.
                    SteerRule{"TwoPlayer", 1, Act::Pad1, true}, SteerRule{"TwoPlayer", 1, Act::Pad2, false},
                    SteerRule{"TwoPlayer", 2, Act::Pad2, true}, SteerRule{"TwoPlayer", 2, Act::Pad1, false},
                    SteerRule{"TwoPlayer", 2, Act::Touch, true}));

TEST_F(PlayerStartTest, StartHintsAreSwitchedOffOnce) {
  GameObject* hint = Make("Hint");
  GameObject* hint2 = Make("Hint2");
  PlayerController* pc = MakeCraft(1);
  pc->objectToDisableOnMove = hint;
  pc->objectToDisableOnMove2Mobile = hint2;
  Step(1);
  StartFlying(pc);
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_FALSE(hint2->activeSelf());
  EXPECT_TRUE(pc->hasDisabledOnStart);
  // A later start (after a revival) leaves the hints alone.
  hint->SetActive(true);
  hint2->SetActive(true);
  pc->DisableStartObjectIfNeeded();
  EXPECT_TRUE(hint->activeSelf());
  // Without disableOnlyOnce it runs again; a hint already off still counts as handled.
  pc->disableOnlyOnce = false;
  pc->DisableStartObjectIfNeeded();
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_FALSE(hint2->activeSelf());
  hint2->SetActive(true);
  // The first hint is already off at this point, so the call treats the job as done and returns
  // without touching the second one, which stays on.
  pc->DisableStartObjectIfNeeded();
  EXPECT_TRUE(hint2->activeSelf());
}

TEST_F(PlayerStartTest, BreathPulsesWhileWaitingAndLeavesTheContractedScale) {
  PlayerController* pc = MakeCraft(1);
  // Set before the first frame, since the breath starts during set-up and takes its size from the
  // scale it finds.
  pc->transform()->set_localScale({2, 2, 2});
  Step(1);
  EXPECT_TRUE(pc->IsIdleBreathRunning());
  // The base is taken after the breath contracted the craft: 0.9 x designed.
  EXPECT_NEAR(pc->idleBreathBaseScale.x, 1.8f, 1e-5f);
  // Both start outside the possible range, so the first sample replaces them.
  float lo = 10, hi = 0;
  for (int i = 0; i < 180; ++i) {  // 3 real seconds at time scale 0
    Step(1);
    lo = std::min(lo, pc->transform()->localScale().x);
    hi = std::max(hi, pc->transform()->localScale().x);
  }
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // The designed scale is 2, so the breath swings between 0.9 and 1.1 times that, 1.8 and 2.2.
  EXPECT_NEAR(lo, 1.8f, 0.02f);
  EXPECT_NEAR(hi, 2.2f, 0.02f);
  StartFlying(pc);
  Step(1);
  EXPECT_FALSE(pc->IsIdleBreathRunning());
  EXPECT_NEAR(pc->transform()->localScale().x, 1.8f, 1e-5f);
  // Half a second later the scale is still the same, so no leftover tween is writing to it.
  Step(30);
  EXPECT_NEAR(pc->transform()->localScale().x, 1.8f, 1e-5f);
}

TEST_F(PlayerStartTest, GuardReplacesNonFiniteValuesWithinTheFrame) {
  PlayerController* pc = MakeCraft(1, {4, 5, 0}, true);
  Step(2);
  Tweens::Kill(pc->transform());  // hold the scale still so the restored value can be compared
  // A frame with only finite values lets the guard record the position and scale it will restore.
  Step(1);
  Transform* t = pc->transform();
  const Vec3 pos = t->position();
  const Vec3 scale = t->localScale();
  Transform* skins = t->Find("Skins");
  Transform* wing = skins->Find("Wing");
  wing->gameObject()->SetActive(false);  // inactive parts are guarded too
  // One bad component is enough to replace the whole vector: y is a valid 1 here, yet the full
  // earlier position must come back.
  t->set_position({kNaN, 1, 0});
  t->set_rotation({kNaN, 0, 0, 1});
  t->set_localScale({1, std::numeric_limits<float>::infinity(), 1});
  skins->set_localPosition({kNaN, 0, 0});
  wing->set_localPosition({0, kNaN, 0});
  wing->set_localScale({kNaN, 1, 1});
  wing->set_localRotation({0, kNaN, 0, 1});
  pc->rb->velocity = {kNaN, 0, 0};
  pc->rb->angularVelocity = {0, 0, kNaN};
  Step(1);
  // The craft is still waiting with time stopped, so nothing has moved it and the position can be
  // compared exactly.
  EXPECT_EQ(t->position(), pos);
  EXPECT_TRUE(t->rotation().IsFinite());
  EXPECT_EQ(t->localScale().x, scale.x);
  EXPECT_TRUE(t->localScale().IsFinite());
  // The child parts do not get their earlier values back: a bad local position becomes zero and a
  // bad local scale becomes one.
  EXPECT_EQ(skins->localPosition(), Vec3::Zero());
  EXPECT_EQ(wing->localPosition(), Vec3::Zero());
  EXPECT_EQ(wing->localScale(), Vec3::One());
  EXPECT_TRUE(wing->rotation().IsFinite());
  EXPECT_EQ(pc->rb->velocity, Vec3::Zero());
  EXPECT_EQ(pc->rb->angularVelocity, Vec3::Zero());
}

TEST_F(PlayerStartTest, GuardFallsBackToUnitScaleWhenTheLastValidScaleIsZero) {
  PlayerController* pc = MakeCraft(1);
  Step(1);
  Tweens::Kill(pc->transform());  // the breath would keep writing the scale
  // Zero is finite, so the guard accepts it as the last valid scale. Restoring it after the NaN
  // would leave the craft with no size, which is why one is used instead.
  pc->transform()->set_localScale({0, 0, 0});
  Step(1);
  pc->transform()->set_localScale({kNaN, kNaN, kNaN});
  Step(1);
  EXPECT_EQ(pc->transform()->localScale(), Vec3::One());
}

}  // namespace
}  // namespace hw::test
