// Death on obstacles, checkpoints, the finish glide and the checkpoint reset.
#include <gtest/gtest.h>

#include <string>

#include "craft_fixture.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "game/core/pref_keys.h"

namespace hw::test {
namespace {

// Puts one craft in flight and takes it through deaths, checkpoints, finishes and destruction,
// then checks the saved prefs, the log and the craft's own state. The tests mostly call the
// craft's collision and trigger handlers directly, so where a volume stands does not matter; the
// first test instead flies into a real box. The coin balance and the count of living craft are
// static, shared by the craft in a scene, so a starting balance is stored before the craft is
// made.
class DeathTest : public CraftTest {
 protected:
  PlayerController* Flying(const char* sceneName = "Level", Vec3 at = {0, 0, 0}) {
    // The scene is chosen before the craft exists because the craft's rules depend on it:
    // checkpoints are off in "TwoPlayer" and the best score is written on death in "Endless".
    UseScene(sceneName);
    pc = MakeCraft(1, at);
    Step(1);
    StartFlying(pc);
    return pc;
  }
  PlayerController* pc = nullptr;
};

TEST_F(DeathTest, DeathBanksNothingThatWasBankedAtPickup) {
  Prefs::SetInt(keys::kCoin, 100);
  Flying();
  // Seven coins credited during the run, each banked at once.
  for (int i = 0; i < 7; ++i) {
    // The craft took its balance from the stored 100, so seven steps bring both the static and the
    // pref to 107. If death banked gameCoins again, the result would be 114.
    PlayerController::sharedCoins += 1;
    Prefs::SetInt(keys::kCoin, PlayerController::sharedCoins);
    pc->gameCoins += 1;
  }
  ASSERT_EQ(Prefs::GetInt(keys::kCoin), 107);
  // A real contact: an obstacle box ahead on the craft's path.
  MakeObstacle(pc->transform()->position() + Vec3{1.5f, 0, 0}, {0.5f, 4, 4});
  // The box's near face is 1.25 ahead and the craft's nose 0.5, leaving 0.75 to cover at about 3
  // units a second: roughly 15 frames. The cap of 120 ends the loop if no contact is ever
  // reported.
  for (int i = 0; i < 120 && !pc->isDead; ++i) Step(1);
  ASSERT_TRUE(pc->isDead);
  EXPECT_EQ(Prefs::GetInt(keys::kCoin), 107);
  EXPECT_EQ(PlayerController::sharedCoins, 107);
  EXPECT_TRUE(log.Contains("Coin:xxxxxxxx 107"));
  EXPECT_EQ(PlayerController::alivePlayerCount, 1);
  EXPECT_FALSE(pc->enabled());
  EXPECT_TRUE(pc->rb->isKinematic);
  EXPECT_FALSE(pc->GetComponent<BoxCollider>()->enabled());
}

TEST_F(DeathTest, DeathStopsTheComboAndTheBreathWithoutResettingTheScale) {
  Flying();
  int stops = 0;
  pc->RingComboStoppedExternal.Add(&stops, [&stops] { ++stops; });
  // A combo and its breath must be running first, or the checks after the death would pass
  // whatever the death did.
  pc->StartRingVisualsExternal();
  GameObject* obstacle = MakeObstacle({50, 0, 0}, {1, 1, 1});
  pc->HandleCollisionObject(obstacle);
  EXPECT_FALSE(pc->comboActive);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(pc->IsIdleBreathRunning());
  // The craft outlives this test body, so the callback holding a reference to the local counter
  // has to go before the counter does.
  pc->RingComboStoppedExternal.Remove(&stops);
}

TEST_F(DeathTest, BestScoreIsWrittenOnDeathOnlyInTheEndlessScene) {
  for (const char* sceneName : {"Level", "Endless"}) {
    SCOPED_TRACE(sceneName);
    Prefs::Use(nullptr);
    log.Clear();
    Flying(sceneName);
    pc->bestScore = 0;  // unchanged best: still written in the endless scene
    pc->HandleCollisionObject(MakeObstacle({50, 0, 0}, {1, 1, 1}));
    const bool endless = std::string(sceneName) == "Endless";
    // The key's presence is checked rather than its value, because a stored 0 could look the same
    // as a default.
    EXPECT_EQ(Prefs::HasKey(keys::kBestScore), endless);
    EXPECT_EQ(log.Contains("bestScore: 0"), endless);
    pc->gameObject()->SetActive(false);
  }
}

TEST_F(DeathTest, ObstaclesAfterDeathOrFinishAndOtherLayersAreIgnored) {
  Prefs::SetInt(keys::kCoin, 10);
  Flying();
  pc->gameCoins = 3;
  GameObject* plain = MakeVolume("Wall", "Untagged", {50, 0, 0}, {1, 1, 1}, false);
  pc->HandleCollisionObject(plain);
  EXPECT_FALSE(pc->isDead);
  GameObject* obstacle = MakeObstacle({60, 0, 0}, {1, 1, 1});
  pc->HandleCollisionObject(obstacle);
  ASSERT_TRUE(pc->isDead);
  const int coins = Prefs::GetInt(keys::kCoin);
  const int alive = PlayerController::alivePlayerCount;
  // The same obstacle hits a second time; coins and living count must match the values taken after
  // the first hit.
  pc->HandleCollisionObject(obstacle);
  EXPECT_EQ(Prefs::GetInt(keys::kCoin), coins);
  EXPECT_EQ(PlayerController::alivePlayerCount, alive);

  // A finished craft is no longer killed.
  PlayerController* other = MakeCraft(2, {0, 10, 0});
  Step(1);
  other->HandleTriggerObject(MakeVolume("Finish", "Finish", {70, 0, 0}, {1, 1, 1}));
  other->HandleCollisionObject(obstacle);
  EXPECT_FALSE(other->isDead);
  EXPECT_TRUE(other->enabled());
}

TEST_F(DeathTest, CheckpointsStoreXAndYAndTheLastOneWins) {
  Flying("Level", {2, 3, 4});
  GameObject* banner = Make("CheckpointBanner");
  banner->SetActive(false);
  pc->CheckpointUI = banner;
  GameObject* cp = MakeVolume("CP", "Checkpoint", {0, 0, 0}, {1, 1, 1});
  pc->transform()->set_position({10, 3, 4});
  // What gets stored is the craft's position, not the volume's: the checkpoint stays at the origin
  // while the craft is moved to x 10 and then 20.
  pc->HandleTriggerObject(cp);
  EXPECT_TRUE(pc->hasCheckpoint);
  EXPECT_TRUE(banner->activeSelf());
  pc->transform()->set_position({20, -1.5f, 4});
  pc->HandleTriggerObject(cp);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::kCheckpointX, -1), 20.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::kCheckpointY, -1), -1.5f);
  EXPECT_EQ(pc->lastCheckpointPosition, (Vec3{20, -1.5f, 4}));
  // Each banner routine switches it off one second of game time after its own start.
  Step(58);
  EXPECT_TRUE(banner->activeSelf());
  Step(4);
  EXPECT_FALSE(banner->activeSelf());

  pc->ResetCheckpoint();
  EXPECT_FALSE(pc->hasCheckpoint);
  EXPECT_FALSE(Prefs::HasKey(keys::kCheckpointX));
  EXPECT_TRUE(Prefs::HasKey(keys::kCheckpointY));  // Y stays behind, unused without X
}

TEST_F(DeathTest, CheckpointBannerWaitsInGameTime) {
  Flying();
  GameObject* banner = Make("CheckpointBanner");
  banner->SetActive(false);
  pc->CheckpointUI = banner;
  pc->HandleTriggerObject(MakeVolume("CP", "Checkpoint", {0, 0, 0}, {1, 1, 1}));
  // With the time scale at 0, 120 frames pass without any game time, so the one-second wait does
  // not advance. The 62 frames after it is restored are just over a second.
  Time::setTimeScale(0.0f);
  Step(120);
  EXPECT_TRUE(banner->activeSelf());
  Time::setTimeScale(1.0f);
  Step(62);
  EXPECT_FALSE(banner->activeSelf());
}

TEST_F(DeathTest, CheckpointsAreOffInTheTwoPlayerScene) {
  // A stored X gives the reset something it could delete, so finding the key afterwards shows that
  // the reset left it alone.
  Prefs::SetFloat(keys::kCheckpointX, 5.0f);
  UseScene("TwoPlayer");
  pc = MakeCraft(1);
  Step(1);
  EXPECT_FALSE(pc->checkpointsEnabled);
  pc->HandleTriggerObject(MakeVolume("CP", "Checkpoint", {0, 0, 0}, {1, 1, 1}));
  EXPECT_FALSE(pc->hasCheckpoint);
  pc->ResetCheckpoint();
  EXPECT_TRUE(Prefs::HasKey(keys::kCheckpointX));
}

TEST_F(DeathTest, FinishGlidesStraightAtNoLessThanTheForwardSpeed) {
  Prefs::SetInt(keys::kCoin, 5);
  Flying();
  // The static is moved away from the stored 5 so that the save made by the finish can be seen.
  PlayerController::sharedCoins = 9;
  GameObject* plexus = Make("Plexus");
  plexus->SetActive(false);
  pc->finishPlexus = plexus;
  Step(30);
  GameObject* finish = MakeVolume("Finish", "Finish", {0, 0, 0}, {1, 1, 1});
  pc->HandleTriggerObject(finish);
  EXPECT_TRUE(pc->hasFinished);
  EXPECT_TRUE(pc->isFinishingSequence);
  EXPECT_TRUE(plexus->activeSelf());
  EXPECT_EQ(Prefs::GetInt(keys::kCoin), 9);
  EXPECT_TRUE(log.Contains("Coin:xxxxxxxx 9"));
  EXPECT_FALSE(Prefs::HasKey(keys::LevelProgress(0)));  // no run manager: no progress stored
  EXPECT_GE(pc->rb->velocity.x, pc->moveSpeed);
  EXPECT_EQ(pc->rb->velocity.y, 0.0f);
  // Input still acts in the physics steps, but every frame ends level and straight.
  PressKey(KeyCode::Space);
  const float x0 = pc->transform()->position().x;
  for (int i = 0; i < 120; ++i) {
    Step(1);
    ASSERT_GE(pc->rb->velocity.x, pc->moveSpeed - 1e-4f);
    ASSERT_EQ(pc->rb->velocity.y, 0.0f);
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit
    // allows a turn of about 0.16 degrees.
    ASSERT_GT(std::fabs(Quat::Dot(pc->transform()->rotation(), Quat::Identity())), 1.0f - 1e-6f);
  }
  // 120 frames are two seconds; at a forward speed of 3 the craft must cover more than 5.4 of the
  // nominal 6 units.
  EXPECT_GT(pc->transform()->position().x - x0, 2.0f * pc->moveSpeed * 0.9f);
  EXPECT_TRUE(pc->gameStarted);
  EXPECT_FALSE(pc->canStart);
  // A second finish repeats the bookkeeping but not the glide.
  log.Clear();
  RoutineHandle glide = pc->finishMoveRoutine;
  pc->HandleTriggerObject(finish);
  EXPECT_TRUE(log.Contains("Coin:xxxxxxxx 9"));
  // An unchanged handle shows that the running glide was kept and no new one started.
  EXPECT_EQ(pc->finishMoveRoutine, glide);
}

TEST_F(DeathTest, FinishGlideKeepsAMinimumSpeedWhenTheCraftHasNone) {
  Flying();
  // With no forward speed to fall back on, the glide has to hold its own floor of 0.1.
  pc->moveSpeed = 0.0f;
  pc->rb->velocity = {0, 0, 0};
  pc->HandleTriggerObject(MakeVolume("Finish", "Finish", {0, 0, 0}, {1, 1, 1}));
  Step(10);
  EXPECT_GE(pc->rb->velocity.x, 0.1f - 1e-5f);
}

TEST_F(DeathTest, DestroyingALivingCraftCountsItOut) {
  Flying();
  ASSERT_EQ(PlayerController::alivePlayerCount, 2);
  Destroy(pc->gameObject());
  Step(1);
  EXPECT_EQ(PlayerController::alivePlayerCount, 1);
}

TEST_F(DeathTest, DestroyingADeadCraftDoesNotCountItTwice) {
  Flying();
  pc->HandleCollisionObject(MakeObstacle({50, 0, 0}, {1, 1, 1}));
  ASSERT_EQ(PlayerController::alivePlayerCount, 1);
  Destroy(pc->gameObject());
  Step(1);
  // The death already took the count from 2 to 1; counting the destruction as well would give 0.
  EXPECT_EQ(PlayerController::alivePlayerCount, 1);
}

}  // namespace
}  // namespace hw::test
