/*
 * Exercises the state that outlives a scene: preference keys and defaults, level unlocking, coins,
 * the hand-off to the menu, and the claim of a single instance. Coins live twice, in a static
 * mirror and in the store: a run loads the mirror and credits both, while the menu changes the
 * store alone, so the order of calls decides which figure lasts. Each fixture test gets an empty
 * store in memory, but the static counters survive from test to test, so a test sets those it
 * relies on.
 */
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/core/coin_bank.h"
#include "game/core/pref_keys.h"
#include "game/core/progress.h"
#include "game/core/scene_names.h"
#include "game/core/shared_counters.h"
#include "game/core/single_instance.h"
#include "game/player/player_controller.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

class SharedStateTest : public test::WorldTest {
 protected:
  SharedStateTest() { Prefs::Use(PrefStore::OpenInMemory()); }
  ~SharedStateTest() override { Prefs::Use(nullptr); }
};

TEST_F(SharedStateTest, KeysFormatThePlainDecimalIndex) {
  EXPECT_EQ(keys::LevelProgress(0), "LevelProgress_0");
  EXPECT_EQ(keys::LevelProgress(19), "LevelProgress_19");
  EXPECT_EQ(std::string_view(keys::LevelProgressKey(19)), "LevelProgress_19");
  // The smallest int gives the longest index, 11 characters with its sign. After the 14 of the
  // prefix the key is 25 characters long, and none of them may be cut off.
  EXPECT_EQ(std::string_view(keys::LevelProgressKey(-2147483647 - 1)), "LevelProgress_-2147483648");
  EXPECT_EQ(keys::PlayerSkinIndex(2), "Player2_SkinIndex");
  EXPECT_EQ(keys::PlayerColorIndex(1), "Player1_ColorIndex");
  EXPECT_EQ(keys::Player1SkinUnlocked(7), "Player1_Skin7_Unlocked");
  EXPECT_EQ(keys::Player2SkinUnlocked(10), "Player2_Skin10_Unlocked");
}

TEST_F(SharedStateTest, FreshInstallDefaults) {
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 0);
  EXPECT_TRUE(progress::IsLevelUnlocked(0));
  // Level 0 is open with nothing stored. The others depend on the level before them, which has no
  // progress yet.
  for (int i = 1; i < progress::kTotalLevels; ++i) EXPECT_FALSE(progress::IsLevelUnlocked(i)) << i;
  EXPECT_FALSE(Prefs::HasKey(keys::kCheckpointX));
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::kMusicVolume, keys::kDefaultMusicVolume), 0.8f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::kSfxVolume, keys::kDefaultSfxVolume), 1.0f);
  EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(1), 0), 0);
  EXPECT_EQ(Prefs::GetInt(keys::PlayerColorIndex(1), keys::kFallbackColorIndexPlayer1), 4);
  EXPECT_EQ(Prefs::GetInt(keys::PlayerColorIndex(2), keys::kFallbackColorIndexPlayer2), 10);
}

// Progress on level 5 opens level 6, and 99.9 is not enough. Level 7 stays shut because level 6
// has no progress of its own, and a negative index is never open.
TEST_F(SharedStateTest, UnlockRuleNeedsTheFullHundredOnThePreviousLevel) {
  Prefs::SetFloat(keys::LevelProgress(5), 99.9f);
  EXPECT_FALSE(progress::IsLevelUnlocked(6));
  Prefs::SetFloat(keys::LevelProgress(5), 100.0f);
  EXPECT_TRUE(progress::IsLevelUnlocked(6));
  EXPECT_FALSE(progress::IsLevelUnlocked(7));
  EXPECT_FALSE(progress::IsLevelUnlocked(-1));
  progress::UnlockAllLevels();
  for (int i = 0; i < progress::kTotalLevels; ++i) EXPECT_TRUE(progress::IsLevelUnlocked(i));
}

TEST_F(SharedStateTest, CoinBankingGoesThroughTheMirrorAndTheStore) {
  // Only the mirror is set here, and the store ends at 17 as well: banking adds 5 to the mirror's
  // 12 and saves the sum.
  PlayerController::sharedCoins = 12;
  progress::BankCoins(5);
  EXPECT_EQ(PlayerController::sharedCoins, 17);
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 17);
}

TEST_F(SharedStateTest, TheCraftsCountersAreTheSharedOnes) {
  SharedCounters::sharedCoins = 3;
  SharedCounters::alivePlayerCount = 1;
  // Equal addresses mean one variable under two names, so a change through either is seen through
  // the other and there is nothing to keep in step.
  EXPECT_EQ(&PlayerController::sharedCoins, &SharedCounters::sharedCoins);
  EXPECT_EQ(PlayerController::alivePlayerCount, 1);
  PlayerController::sharedCoins += 4;
  EXPECT_EQ(SharedCounters::sharedCoins, 7);
  // The count is static and would stay at 1 for the tests that follow.
  SharedCounters::alivePlayerCount = 2;
}

// Both ways of changing the balance: the menu's direct edit leaves a stale mirror,
// which the next play scene reads again; a run's credit moves mirror and store.
TEST_F(SharedStateTest, CoinBankKeepsTheMenuAndTheRunPatterns) {
  // The steps run in order, each on what the one before left, and the two numbers are the mirror
  // and the store afterwards. Paying 15 out of 25 leaves 10 in the store and 25 in the mirror;
  // writing the mirror back then overwrites the 10, which undoes the payment. A run must therefore
  // load the mirror before it writes it.
  struct Step {
    const char* what;
    void (*act)();
    int mirror, stored;
  } steps[] = {
      {"a run starts", [] { coins::LoadMirror(); }, 20, 20},
      {"a coin is credited", [] { coins::Credit(5); }, 25, 25},
      {"the menu pays for a skin", [] { coins::Store(coins::Balance() - 15); }, 25, 10},
      {"the mirror is written back", [] { coins::StoreMirror(); }, 25, 25},
      {"the menu pays again", [] { coins::Store(coins::Balance() - 25); }, 25, 0},
      {"the next run reads the store", [] { coins::LoadMirror(); }, 0, 0},
      {"a doubled reward", [] { coins::Credit(2 * 6); }, 12, 12},
  };
  Prefs::SetInt(keys::kCoin, 20);
  SharedCounters::sharedCoins = 999;  // left over from another scene
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(SharedCounters::sharedCoins, s.mirror) << s.what;
    EXPECT_EQ(coins::Balance(), s.stored) << s.what;
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), s.stored) << s.what;
  }
}

// Reading gives 2 after a hand-off written with true, 1 after one with false and 0 without any. It
// also removes both keys, so a later menu start does not act on an old hand-off.
TEST_F(SharedStateTest, MenuHandOffIsReadExactlyOnce) {
  EXPECT_EQ(progress::ConsumeMenuHandOff(), 0);  // a menu start without the flag
  progress::WriteMenuHandOff(true);
  EXPECT_EQ(progress::ConsumeMenuHandOff(), 2);
  EXPECT_FALSE(Prefs::HasKey(keys::kReturnFromGame));
  EXPECT_FALSE(Prefs::HasKey(keys::kOpenPanelMode));
  EXPECT_EQ(progress::ConsumeMenuHandOff(), 0);  // the second menu start shows the title
  progress::WriteMenuHandOff(false);
  EXPECT_EQ(progress::ConsumeMenuHandOff(), 1);
}

// IsLevel holds for whatever is neither the two-player nor the endless scene. That takes in
// MainMenu, so it cannot tell a play scene from the menu.
TEST(SceneKindTest, ContainmentAndEqualityAgreeForTheFourScenes) {
  struct Case {
    const char* name;
    bool two, endless, level;
  } cases[] = {
      {"MainMenu", false, false, true},
      {"_Level_1-10", false, false, true},
      {"TwoPlayer", true, false, false},
      {"Endless", false, true, false},
  };
  for (auto& c : cases) {
    EXPECT_EQ(scenes::IsTwoPlayer(c.name), c.two) << c.name;
    EXPECT_EQ(scenes::IsTwoPlayerExact(c.name), c.two) << c.name;
    EXPECT_EQ(scenes::IsEndless(c.name), c.endless) << c.name;
    EXPECT_EQ(scenes::IsEndlessExact(c.name), c.endless) << c.name;
    EXPECT_EQ(scenes::IsLevel(c.name), c.level) << c.name;
  }
}

class Single : public Component {
 public:
  static Single* Instance() { return SingleInstance<Single>::Get(); }
  void Awake() override {
    // The first to claim keeps the place. A later one destroys its whole object, not just the
    // component.
    if (!SingleInstance<Single>::Claim(this)) Destroy(gameObject());
  }
};

TEST_F(SharedStateTest, SecondInstanceDestroysItselfAndADestroyedOneCountsAsEmpty) {
  auto* first = Make("a")->AddComponent<Single>();
  // A Ref reads as empty once its object is destroyed, where a plain pointer would be left
  // dangling.
  Ref<GameObject> second(Make("b"));
  second->AddComponent<Single>();
  Step();
  EXPECT_EQ(Single::Instance(), first);
  EXPECT_FALSE(second);
  Destroy(first->gameObject());
  Step();
  EXPECT_EQ(Single::Instance(), nullptr);
  // No Step is needed here, because the claim is made in Awake while the component is being added.
  // The place can be claimed again once its holder is destroyed.
  auto* third = Make("c")->AddComponent<Single>();
  EXPECT_EQ(Single::Instance(), third);
}

}  // namespace
}  // namespace hw
