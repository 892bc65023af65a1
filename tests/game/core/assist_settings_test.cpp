// The assist settings as the game reads them from the store: defaults when absent,
// the nearest choice or the default for values out of range (with a warning),
// refused key conflicts, and what a scene load puts in force.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "engine/prefs/prefs.h"
#include "game/core/assist_settings.h"
#include "game/core/feel.h"
#include "game/core/pref_keys.h"

namespace hw {
namespace {

// The store, the key bindings, the settings in force and the world's time factor belong to the
// process and not to a test. The destructor puts each of them back, or one test's choices would
// carry over into the next.
class AssistSettingsTest : public ::testing::Test {
 protected:
  AssistSettingsTest() { Prefs::Use(PrefStore::OpenInMemory()); }
  ~AssistSettingsTest() override {
    Prefs::Use(nullptr);
    Actions::ResetBindings();
    assist::Use({});
    Time::setWorldTimeFactor(1.0f);
  }
};

TEST_F(AssistSettingsTest, AbsentKeysGiveTheGameAsShippedAndSayNothing) {
  LogCapture log;
  assist::Apply(true);
  const assist::Settings& s = assist::Current();
  EXPECT_EQ(s.gameSpeedPercent, 100);
  EXPECT_EQ(s.ModeOf(1), assist::InputMode::Hold);
  EXPECT_EQ(s.ModeOf(2), assist::InputMode::Hold);
  EXPECT_FALSE(s.reduceMotion || s.reduceFlashing || s.highContrast || s.soundCuesShown);
  EXPECT_EQ(s.textSizePercent, 100);
  EXPECT_EQ(Time::worldTimeFactor(), 1.0f);
  EXPECT_EQ(Actions::Bindings().size(), Actions::DefaultBindings().size());
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

// Each row stores a single key and lists what all the settings should then read as, so a value
// that leaks into another setting shows up too.
TEST_F(AssistSettingsTest, StoredValuesAreReadAsChoices) {
  struct Case {
    const char* key;
    int stored;
    int speed, textSize, mode1;
    bool warns;
  };
  // Percentages go to the nearest choice: 140 is 10 away from 150 and 15 away from 125, so it
  // becomes 150. Modes have no nearest, so an unknown one falls back to hold. The smallest int is
  // included because subtracting it from a choice such as 50 would overflow a plain int.
  const Case cases[] = {
      {keys::kAssistGameSpeed, 70, 70, 100, 0, false},
      {keys::kAssistGameSpeed, 50, 50, 100, 0, false},
      {keys::kAssistGameSpeed, 74, 70, 100, 0, true},    // between choices: the nearest
      {keys::kAssistGameSpeed, 5, 50, 100, 0, true},     // below the slowest
      {keys::kAssistGameSpeed, 400, 100, 100, 0, true},  // never faster than the game
      {keys::kAssistGameSpeed, -2147483647 - 1, 50, 100, 0, true},
      {keys::kAssistTextSize, 125, 100, 125, 0, false},
      {keys::kAssistTextSize, 140, 100, 150, 0, true},
      {keys::kAssistTextSize, 0, 100, 100, 0, true},
      {"AssistInputMode_1", 1, 100, 100, 1, false},
      {"AssistInputMode_1", 2, 100, 100, 2, false},
      {"AssistInputMode_1", 3, 100, 100, 0, true},  // no mode: hold
      {"AssistInputMode_1", -1, 100, 100, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
    // Without this the key of the row before would still be stored.
    Prefs::DeleteAll();
    Prefs::SetInt(c.key, c.stored);
    LogCapture log;
    assist::Settings s = assist::Read();
    EXPECT_EQ(s.gameSpeedPercent, c.speed);
    EXPECT_EQ(s.textSizePercent, c.textSize);
    EXPECT_EQ(static_cast<int>(s.ModeOf(1)), c.mode1);
    EXPECT_EQ(s.ModeOf(2), assist::InputMode::Hold) << "player 2 keeps its own";
    // The warning has to name the key, and a value that is itself a choice must give none.
    EXPECT_EQ(log.ContainsSubstring(c.key), c.warns);
  }
}

TEST_F(AssistSettingsTest, SwitchesAreOnOnlyAtOne) {
  const char* switches[] = {keys::kAssistReduceMotion, keys::kAssistReduceFlashing, keys::kAssistHighContrast,
                            keys::kAssistSoundCues};
  for (const char* key : switches) {
    for (int v : {0, 1, 2, -1}) {
      SCOPED_TRACE(std::string(key) + "=" + std::to_string(v));
      Prefs::DeleteAll();
      Prefs::SetInt(key, v);
      LogCapture log;
      assist::Settings s = assist::Read();
      // The flags add up as integers, so a sum of 1 means that one switch is on and the other
      // three stay off.
      const int on = s.reduceMotion + s.reduceFlashing + s.highContrast + s.soundCuesShown;
      EXPECT_EQ(on, v == 1 ? 1 : 0);
      // Both 2 and -1 read as off, but with a warning. An explicit 0 is an ordinary value and
      // stays silent.
      EXPECT_EQ(log.ContainsSubstring(key), v != 0 && v != 1);
    }
  }
}

TEST_F(AssistSettingsTest, KeyConflictsNameTheKeyAndBothUses) {
  struct Case {
    KeyCode climb1, climb2, pause;
    const char* conflict;  // nullptr: none
  };
  // None leaves a player or the pause on the shipped keys, and those take part in the comparison.
  // Player 1 ships with W and Space, player 2 with Up and the pause with P, so a single remapped
  // key can clash with one that nobody changed.
  const Case cases[] = {
      {KeyCode::None, KeyCode::None, KeyCode::None, nullptr},
      {KeyCode::K, KeyCode::L, KeyCode::Q, nullptr},
      {KeyCode::Return, KeyCode::None, KeyCode::None, nullptr},
      {KeyCode::Up, KeyCode::None, KeyCode::None, "Up cannot be both player 1's climb key and player 2's climb key"},
      {KeyCode::None, KeyCode::W, KeyCode::None, "W cannot be both player 1's climb key and player 2's climb key"},
      {KeyCode::K, KeyCode::K, KeyCode::None, "K cannot be both player 1's climb key and player 2's climb key"},
      {KeyCode::P, KeyCode::None, KeyCode::None, "P cannot be both player 1's climb key and the pause key"},
      {KeyCode::None, KeyCode::None, KeyCode::Space, "Space cannot be both player 1's climb key and the pause key"},
      {KeyCode::None, KeyCode::K, KeyCode::K, "K cannot be both player 2's climb key and the pause key"},
      // Remapping frees the shipped keys: player 1 on K leaves Space to the pause.
      {KeyCode::K, KeyCode::None, KeyCode::Space, nullptr},
  };
  for (const Case& c : cases) {
    auto got = assist::KeyConflict(c.climb1, c.climb2, c.pause);
    // An absent conflict becomes the word none, so a row that expected a message fails with a
    // readable difference and an empty optional is not read.
    if (!c.conflict) EXPECT_FALSE(got) << *got;
    else EXPECT_EQ(got.value_or("none"), c.conflict);
  }
}

// The steps build on each other: the keys stored at the start stay in the store through the menu,
// the conflict and the unknown name, and each Apply works them out anew.
TEST_F(AssistSettingsTest, ASceneLoadBindsTheKeysAndSetsTheSpeedInPlayScenesOnly) {
  Prefs::SetInt(keys::kAssistGameSpeed, 60);
  Prefs::SetString("AssistClimbKey_1", "k");  // names are read without regard to case
  Prefs::SetString(keys::kAssistPauseKey, "Q");
  assist::Apply(true);
  // The stored 60 percent becomes a factor of 0.6 on the world's time, kept apart from timeScale.
  EXPECT_FLOAT_EQ(Time::worldTimeFactor(), 0.6f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the freeze switch is left alone";
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer1), KeyCode::K);
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer2), KeyCode::Up);
  EXPECT_EQ(Actions::FirstKey(Action::Pause), KeyCode::Q);
  // FirstKey shows one binding only. This loop shows that no shipped key of player 1 is left
  // beside K, and that remapping the pause did not move the back action along with it.
  for (const ActionBinding& b : Actions::Bindings()) {
    if (b.action == Action::HoldPlayer1 && b.source == kFromKeys) EXPECT_EQ(b.key, KeyCode::K);
    if (b.action == Action::Back) EXPECT_NE(b.key, KeyCode::Q) << "back keeps Escape";
  }
  int pointer = 0;
  for (const ActionBinding& b : Actions::Bindings())
    pointer += b.action == Action::HoldPlayer1 && b.source == kFromPointer;
  EXPECT_EQ(pointer, 1) << "the mouse and touches still hold player 1";
  // The stored 60 is still there, yet outside a play scene the factor returns to 1.
  assist::Apply(false);  // the menu
  EXPECT_EQ(Time::worldTimeFactor(), 1.0f);

  // A conflict is refused whole, with a message, and the keys stay as shipped.
  Prefs::SetString("AssistClimbKey_2", "K");
  // Player 1 still has K from the start of the test, so the same key for player 2 clashes. The
  // pause on Q clashes with nothing and yet goes back to Escape, because the three keys are taken
  // or refused together.
  LogCapture log;
  assist::Apply(true);
  EXPECT_TRUE(log.ContainsSubstring("K cannot be both player 1's climb key and player 2's climb key"));
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer1), KeyCode::Space);
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer2), KeyCode::Up);
  EXPECT_EQ(Actions::FirstKey(Action::Pause), KeyCode::Escape);
  // A name no key has: a warning, and that key as shipped.
  Prefs::SetString("AssistClimbKey_2", "Banana");
  LogCapture log2;
  assist::Apply(true);
  EXPECT_TRUE(log2.ContainsSubstring("AssistClimbKey_2 \"Banana\" names no key"));
  // Unlike a conflict, an unknown name costs only its own key: player 1 is on K again.
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer1), KeyCode::K);
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer2), KeyCode::Up);
}

// HitStop consults the settings in force at the moment of the call, so the same call does nothing
// under reduced motion and holds the world once the defaults are back.
TEST_F(AssistSettingsTest, ReducedMotionLeavesOutTheHitStop) {
  assist::Settings calm;
  calm.reduceMotion = true;
  assist::Use(calm);
  feel::HitStop(feel::kCrashHitStopSeconds);
  EXPECT_FALSE(Time::worldTimeHeld());
  assist::Use({});
  feel::HitStop(feel::kCrashHitStopSeconds);
  EXPECT_TRUE(Time::worldTimeHeld()) << "as shipped it holds";
  // The hold would outlive the test, since the fixture's destructor resets only the time factor.
  Time::Reset();
}

}  // namespace
}  // namespace hw
