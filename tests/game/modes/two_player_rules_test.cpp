// The two-player rules between the craft and the game manager, driven through the
// craft's contact handler: shared rings, the shared streak and combo, forgiven and
// shared misses, the coin multiplier, the race start and the result screens.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_text.h"
#include "game/core/pref_keys.h"
#include "game/modes/multiplayer_controller.h"
#include "game/player/player_controller.h"
#include "game/run/game_manager.h"
#include "tests/game/player/craft_fixture.h"

namespace hw::test {
namespace {

// Fixture with one game manager and two craft in the "TwoPlayer" scene. Tests hand rings and coins
// straight to HandleTriggerObject, so no craft has to fly into anything, and then read the outcome
// from the fields of the manager and both craft.
class TwoPlayerRules : public CraftTest {
 protected:
  // The scene is chosen before the manager and craft are made, and one frame runs before the mode
  // is checked. A failed assertion here keeps the test body from running, so tests can rely on
  // two-player mode being on.
  void SetUp() override {
    UseScene("TwoPlayer");
    gm = Make("GameManager")->AddComponent<GameManager>();
    p1 = MakeCraft(1, {0, 2, -0.5f});
    p2 = MakeCraft(2, {0, 2, 0.5f});
    Step(1);
    ASSERT_TRUE(gm->isMultiplayerMode);
  }
  // A ring: its gate (tag "Ring") and one edge volume (tag "RingOut") under one root.
  struct Ring {
    // Gate and edge are separate objects with their own instance ids. The tests look up a counted
    // ring by its gate's id, but a recorded miss by the root's id.
    GameObject* root;
    GameObject* gate;
    GameObject* edge;
  };
  Ring MakeRing(const char* name) {
    GameObject* root = Make(name);
    GameObject* gate = Make("Gate", root->transform());
    gate->set_tag("Ring");
    GameObject* edge = Make("EdgeTop", root->transform());
    edge->set_tag("RingOut");
    return {root, gate, edge};
  }
  // With no combo running, the "coin" tag is worth 1 and "coin5x" is worth 5.
  GameObject* MakeCoin(const char* tag = "coin") {
    GameObject* c = Make("Coin");
    c->set_tag(tag);
    return c;
  }
  // Passes n fresh rings, alternating the players, with a miss of player 1 between them.
  void PassFreshRings(int n) {
    // Player 2 takes the even turns and so goes first: for n = 5 the order is 2, 1, 2, 1, 2.
    for (int i = 0; i < n; ++i) {
      Ring r = MakeRing("Ring");
      (i % 2 ? p1 : p2)->HandleTriggerObject(r.gate);
      // A miss follows the last ring too. With n = 5 the combo is already running by then, so
      // callers start with one forgiven miss of player 1 behind them.
      Ring missed = MakeRing("Missed");
      p1->HandleTriggerObject(missed.edge);
    }
  }

  GameManager* gm = nullptr;
  PlayerController* p1 = nullptr;
  PlayerController* p2 = nullptr;
};

TEST_F(TwoPlayerRules, ARingPassedByPlayer2FirstCountsOnceForBoth) {
  Ring a = MakeRing("RingA");
  p2->HandleTriggerObject(a.gate);
  p1->HandleTriggerObject(a.gate);
  // The second contact is with the same gate id, so it adds to player 1's score but not to the
  // shared streak.
  EXPECT_EQ(gm->sharedConsecutiveRings, 1);
  EXPECT_TRUE(gm->IsRingRecentlyConsumed(a.gate->GetInstanceID()));
  // Each craft's score is the rings it flew through, counted for the streak or not.
  EXPECT_EQ(p1->currentScore, 1);
  EXPECT_EQ(p2->currentScore, 1);
  EXPECT_FALSE(p1->comboActive || p2->comboActive);
}

TEST_F(TwoPlayerRules, TheFifthSharedRingStartsTheComboOnBothCraftAndCoinsCountDouble) {
  // Misses before the combo cost nothing: the streak counts on across them.
  PassFreshRings(4);
  EXPECT_EQ(gm->sharedConsecutiveRings, 4);
  EXPECT_FALSE(gm->IsTwoPlayerComboActive());
  p1->HandleTriggerObject(MakeCoin());
  EXPECT_EQ(p1->gameCoins, 1);

  p2->HandleTriggerObject(MakeRing("Fifth").gate);
  EXPECT_EQ(gm->sharedConsecutiveRings, 5);
  EXPECT_TRUE(gm->IsTwoPlayerComboActive());
  EXPECT_EQ(gm->currentCoinMultiplier, 2);
  EXPECT_TRUE(p1->comboActive);
  EXPECT_TRUE(p2->comboActive);
  p2->HandleTriggerObject(MakeCoin());
  p2->HandleTriggerObject(MakeCoin("coin5x"));
  EXPECT_EQ(p2->gameCoins, 2 + 10);
  // Both craft pay into one stored balance: 1 from player 1 before the combo, then 2 + 10 from
  // player 2.
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 13);
  EXPECT_EQ(gm->ApplyTwoPlayerCoinMultiplier(10), 20);
}

TEST_F(TwoPlayerRules, OneMissIsForgivenDuringTheComboAndBothMissingEndsIt) {
  PassFreshRings(5);
  ASSERT_TRUE(gm->IsTwoPlayerComboActive());
  // Player 1 misses ring B, player 2 passes it: the combo goes on.
  Ring b = MakeRing("RingB");
  // The miss comes before the pass, so a lone miss must not end the combo at once; the pass then
  // lifts the streak from 5 to 6.
  p1->HandleTriggerObject(b.edge);
  p2->HandleTriggerObject(b.gate);
  EXPECT_TRUE(gm->IsTwoPlayerComboActive());
  EXPECT_EQ(gm->sharedConsecutiveRings, 6);
  // Both miss ring C: the combo ends and the streak is 0.
  Ring c = MakeRing("RingC");
  p1->HandleTriggerObject(c.edge);
  EXPECT_TRUE(gm->IsTwoPlayerComboActive());
  p2->HandleTriggerObject(c.edge);
  EXPECT_FALSE(gm->IsTwoPlayerComboActive());
  EXPECT_EQ(gm->sharedConsecutiveRings, 0);
  EXPECT_EQ(gm->currentCoinMultiplier, 1);
  EXPECT_FALSE(p1->comboActive);
  EXPECT_FALSE(p2->comboActive);
  // Once both craft have missed the ring, its entry must be gone from the miss record.
  EXPECT_EQ(gm->ringOutById.count(c.root->GetInstanceID()), 0u);
}

TEST_F(TwoPlayerRules, WithOneCraftDeadAnyMissDuringTheComboEndsIt) {
  PassFreshRings(5);
  ASSERT_TRUE(gm->IsTwoPlayerComboActive());
  // The count is set by hand and no craft is killed. With one craft left there is no partner to
  // share the miss, so a single edge contact is enough.
  PlayerController::alivePlayerCount = 1;
  p2->HandleTriggerObject(MakeRing("RingD").edge);
  EXPECT_FALSE(gm->IsTwoPlayerComboActive());
  EXPECT_EQ(gm->sharedConsecutiveRings, 0);
}

TEST_F(TwoPlayerRules, TheLastTenCountedRingsAreRemembered) {
  std::vector<Ring> rings;
  for (int i = 0; i < 11; ++i) {
    rings.push_back(MakeRing("Ring"));
    p1->HandleTriggerObject(rings.back().gate);
  }
  EXPECT_EQ(gm->recentRings.size(), 10u);
  EXPECT_FALSE(gm->IsRingRecentlyConsumed(rings[0].gate->GetInstanceID()));
  EXPECT_TRUE(gm->IsRingRecentlyConsumed(rings[1].gate->GetInstanceID()));
  // The oldest, forgotten, counts again.
  p2->HandleTriggerObject(rings[0].gate);
  // The eleven gates brought the streak to 11 and pushed the first one out of the ten remembered,
  // so touching it again makes 12.
  EXPECT_EQ(gm->sharedConsecutiveRings, 12);
}

TEST_F(TwoPlayerRules, OutsideTheTwoPlayerSceneTheRulesStayOff) {
  // The scene changes after SetUp has seen multiplayer mode on, so the same manager has to ignore
  // the ring and return the 5 coins unmultiplied.
  UseScene("_Level_1-10");
  Ring a = MakeRing("RingA");
  gm->OnTwoPlayerRingHit(a.gate->GetInstanceID(), 1);
  EXPECT_EQ(gm->sharedConsecutiveRings, 0);
  EXPECT_EQ(gm->ApplyTwoPlayerCoinMultiplier(5), 5);
  EXPECT_FALSE(gm->IsTwoPlayerComboActive());
}

TEST_F(TwoPlayerRules, AnyPressStartsBothCraftInTheSameFrame) {
  // Time is stopped first, so the scale of 1 expected at the end has to come from the start of the
  // race.
  Time::setTimeScale(0.0f);
  ASSERT_FALSE(p1->gameStarted || p2->gameStarted);
  PressKey(KeyCode::Up);
  Step(1);
  EXPECT_TRUE(gm->multiplayerStarted);
  EXPECT_TRUE(p1->gameStarted);
  EXPECT_TRUE(p2->gameStarted);
  EXPECT_FALSE(p1->canStart || p2->canStart);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

class TwoPlayerResults : public TwoPlayerRules {
 protected:
  // The base SetUp must run first because it creates the manager whose fields are filled here.
  // Unlike the two screens, the badges are not switched off, so showing a result has to hide the
  // ones that don't apply.
  void SetUp() override {
    TwoPlayerRules::SetUp();
    for (const char* n : {"P1Win", "P2Win", "P1Lose", "P2Lose"}) badges[n] = Make(n);
    gm->P1Win = badges["P1Win"];
    gm->P2Win = badges["P2Win"];
    gm->P1Lose = badges["P1Lose"];
    gm->P2Lose = badges["P2Lose"];
    gm->completedScreen = Make("Completed");
    gm->failScreen = Make("Fail");
    gm->completedScreen->SetActive(false);
    gm->failScreen->SetActive(false);
  }
  // Lists the active badges in a fixed order, wins before losses, so a win for player 2 reads
  // "P2Win P1Lose". The names must match those in SetUp, since looking up an unknown one would
  // insert a null pointer.
  std::string Badges() {
    std::string s;
    for (const char* n : {"P1Win", "P2Win", "P1Lose", "P2Lose"})
      if (badges[n]->activeSelf()) s += std::string(s.empty() ? "" : " ") + n;
    return s;
  }
  std::map<std::string, GameObject*> badges;
};

TEST_F(TwoPlayerResults, APlayerStillFlyingHoldsTheResultBack) {
  // The flags are set directly, and the manager picks them up in its next frame. One finisher is
  // not enough; the result waits until the other craft has finished or died.
  p1->hasFinished = true;
  Step(2);
  EXPECT_FALSE(gm->twoPlayerResultShown);
  p2->isDead = true;
  Step(1);
  EXPECT_TRUE(gm->twoPlayerResultShown);
  EXPECT_TRUE(gm->completedScreen->activeSelf());
  EXPECT_EQ(Badges(), "P1Win P2Lose");
}

TEST_F(TwoPlayerResults, Player1DeadAndPlayer2FinishedNamesPlayer2) {
  p1->isDead = true;
  p2->hasFinished = true;
  Step(1);
  EXPECT_TRUE(gm->completedScreen->activeSelf());
  EXPECT_EQ(Badges(), "P2Win P1Lose");
  EXPECT_TRUE(gm->isGameOver);
}

TEST_F(TwoPlayerResults, BothDeadShowsTheFailScreenFrozen) {
  // Starts from running time, so that the 0 below shows the result froze the game.
  Time::setTimeScale(1.0f);
  p1->isDead = true;
  p2->isDead = true;
  Step(1);
  EXPECT_TRUE(gm->failScreen->activeSelf());
  EXPECT_FALSE(gm->completedScreen->activeSelf());
  EXPECT_EQ(Badges(), "P1Lose P2Lose");
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(log.Contains("xxxxxx6666"));
}

TEST_F(TwoPlayerResults, TheSceneBindingsSetTheBadges) {
  // The argument is the winner's number; for a draw it tells whether both won or both lost.
  // Nothing is reset between the calls, so each must replace the badges of the one before.
  gm->ShowTwoPlayerResult(2);
  EXPECT_EQ(Badges(), "P2Win P1Lose");
  gm->ShowTwoPlayerDraw(true);
  EXPECT_EQ(Badges(), "P1Win P2Win");
  gm->ShowTwoPlayerDraw(false);
  EXPECT_EQ(Badges(), "P1Lose P2Lose");
}

// Adds the score board to the two craft. Its panel and texts are assigned before the frame runs,
// while the craft are left for the controller to find by itself.
class ScoreBoard : public TwoPlayerRules {
 protected:
  void SetUp() override {
    TwoPlayerRules::SetUp();
    GameObject* g = Make("MultiplayerController");
    mc = g->AddComponent<MultiplayerController>();
    panel = Make("GameOverPanel");
    mc->gameOverPanel = panel;
    mc->winnerText = Make("Winner")->AddComponent<Text>();
    mc->sharedCoinText = Make("Coins")->AddComponent<Text>();
    Step(1);
  }
  MultiplayerController* mc = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(ScoreBoard, TwoFinishersDrawWithTheirScoreOfNought) {
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(mc->player1.Get(), p1);
  EXPECT_EQ(mc->player2.Get(), p2);
  // The first finish leaves the game open and the second closes it. Neither craft has passed a
  // ring, so the scores tie at 0.
  mc->PlayerReachedFinish(1);
  EXPECT_FALSE(mc->isGameOver);
  mc->PlayerReachedFinish(2);
  EXPECT_TRUE(mc->isGameOver);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(mc->winnerText->text, "DRAW\n0");
}

TEST_F(ScoreBoard, NoCraftAliveIsGameOverAndCoinsShowTheBalance) {
  PlayerController::alivePlayerCount = 0;
  Step(1);
  EXPECT_EQ(mc->winnerText->text, "ALL PLAYERS FAILED");
  // Two counters are in play: the controller's own goes from 0 to 1, while the text shows the
  // craft's static balance, which this call leaves at 41.
  PlayerController::sharedCoins = 41;
  mc->AddSharedCoin();
  EXPECT_EQ(mc->sharedCoins, 1);
  EXPECT_EQ(mc->sharedCoinText->text, "41");
}

}  // namespace
}  // namespace hw::test
