// The endless run's parts in a small world: the track's start and growth, pools
// by distance, checkpoint pieces, removal behind the craft, the speed steps applied
// to the craft and the best distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_text.h"
#include "game/core/pref_keys.h"
#include "game/endless/checkpoint_manager.h"
#include "game/endless/endless_level_generator.h"
#include "game/endless/endless_manager.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"
#include "tests/game/player/craft_fixture.h"
#include "tests/support/temp_content.h"

namespace hw::test {
namespace {

class EndlessParts : public CraftTest {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    for (const char* name : {"TStart", "TTut", "TEasy", "TMed", "THard", "TExp", "TCheck"})
      content.Write(std::string("templates/") + name + ".json",
                    std::string("{\"object\": {\"name\": \"") + name + "\", \"children\": [{\"name\": \"Part\"}]}}");
    UseScene("Endless");
    craft = MakeCraft(1, {0, 4.5f, 0});
    endless = Make("EndlessManager")->AddComponent<EndlessManager>();
    endless->playerController = craft;
    checkpoints = Make("CheckpointManager")->AddComponent<CheckpointManager>();
    checkpoints->checkpointTemplates = {"TCheck"};
    track = Make("Track")->AddComponent<EndlessLevelGenerator>();
    track->startPieceTemplate = "TStart";
    track->tutorialPieces = {"TTut"};
    track->easyPieces = {"TEasy"};
    track->mediumPieces = {"TMed"};
    track->hardPieces = {"THard"};
    track->expertPieces = {"TExp"};
  }

  // The pieces laid now, as "name@x", oldest first.
  std::vector<std::string> Pieces() const {
    std::vector<std::string> out;
    for (const Ref<GameObject>& r : track->activePieces)
      if (GameObject* g = r.Get())
        out.push_back(g->name() + "@" + std::to_string(static_cast<int>(g->transform()->position().x)));
    return out;
  }
  // Moves the craft (kinematic, so only the test moves it) and runs a frame.
  void FlyTo(float x) {
    craft->rb->isKinematic = true;
    craft->transform()->set_position({x, 4.5f, 0});
    Step(1);
  }

  TempContent content;
  PlayerController* craft = nullptr;
  EndlessManager* endless = nullptr;
  CheckpointManager* checkpoints = nullptr;
  EndlessLevelGenerator* track = nullptr;
};

TEST_F(EndlessParts, TheTrackStartsWithTheStartPieceTwoTutorialAndTwoEasyPiecesAndACheckpoint) {
  Step(1);
  // Pools go by the slot's distance past the start piece's end: 0 and 50 tutorial, 100 and 150 easy.
  EXPECT_EQ(Pieces(),
            (std::vector<std::string>{"TStart@0", "TTut@100", "TTut@150", "TEasy@200", "TEasy@250", "TCheck@300"}));
  EXPECT_TRUE(track->hasSpawnedStartPiece);
  EXPECT_EQ(track->nextSpawnX, 350.0f);
  EXPECT_EQ(checkpoints->currentPieceCount, 5);
  EXPECT_EQ(checkpoints->lastCheckpointPosition, Vec3(300, 0, 0));
  EXPECT_EQ(EndlessManager::Instance(), endless);
  EXPECT_TRUE(endless->isGameStarted);
  EXPECT_EQ(craft->moveSpeed, 3.8f);
}

TEST_F(EndlessParts, PoolsFollowTheDistanceAndEveryFifthPieceIsACheckpoint) {
  Step(2);
  // The craft flies on; each piece is added when its slot comes within 40 units.
  std::vector<std::string> added;
  for (float x = 0; x < 700; x += 1.0f) {
    const size_t before = track->activePieces.size();
    const float slot = track->nextSpawnX;
    FlyTo(x);
    if (track->nextSpawnX != slot) {
      GameObject* newest = track->activePieces.back().Get();
      added.push_back(newest->name() + "@" + std::to_string(static_cast<int>(slot)) + "/" +
                      std::to_string(static_cast<int>(x)));
      EXPECT_LE(track->activePieces.size(), before + 1);  // at most one piece a frame
    }
  }
  // Slot 350 (250 past the start piece: medium) is asked for at x 311; 400 to 500 are hard; the
  // tenth counted piece, at 550, is a checkpoint; from 600 (500 past) expert.
  EXPECT_EQ(added, (std::vector<std::string>{"TMed@350/311", "THard@400/361", "THard@450/411", "THard@500/461",
                                             "TCheck@550/511", "TExp@600/561", "TExp@650/611", "TExp@700/661"}));
  EXPECT_EQ(checkpoints->currentPieceCount, 13);
}

TEST_F(EndlessParts, APoolBoundaryBelongsToTheHarderPool) {
  Step(1);
  struct Case {
    float distance;
    const char* name;
  } cases[] = {{99.9f, "TTut"}, {100, "TEasy"}, {200, "TMed"}, {300, "THard"}, {499.9f, "THard"}, {500, "TExp"}};
  for (const Case& c : cases) {
    endless->distanceTraveled = c.distance;
    EXPECT_EQ(track->PoolFor(c.distance).front(), c.name) << c.distance;
  }
}

TEST_F(EndlessParts, AnEmptyPoolSkipsThePieceButCountsIt) {
  track->tutorialPieces.clear();
  Step(1);
  // Only the start piece and the fifth (checkpoint) piece were laid.
  EXPECT_EQ(Pieces(), (std::vector<std::string>{"TStart@0", "TCheck@100"}));
  EXPECT_EQ(checkpoints->currentPieceCount, 5);
  EXPECT_EQ(track->nextSpawnX, 150.0f);
}

TEST_F(EndlessParts, PiecesFarBehindAreRemovedSoTheTrackStaysShort) {
  Step(2);
  size_t most = 0;
  for (float x = 0; x <= 10000; x += 2.0f) {
    FlyTo(x);
    most = std::max(most, track->activePieces.size());
    // Removal comes with growth, one piece's length at a time (the first after the start's head start).
    if (x > 400)
      for (const Ref<GameObject>& r : track->activePieces)
        ASSERT_GE(r->transform()->position().x, x - 200.0f - 2.0f - 50.0f) << x;
  }
  EXPECT_LE(most, 8u);
  EXPECT_GE(track->nextSpawnX, 10000.0f);
  // Pieces taken away are kept for their next use, and only as many as were laid at
  // once: the track holds the laid pieces and the free copies, nothing else.
  Step(1);
  int free = 0;
  for (const char* name : {"TStart", "TTut", "TEasy", "TMed", "THard", "TExp", "TCheck"}) {
    EXPECT_LE(track->KeptCopies(name), std::max<int>(EndlessLevelGenerator::kCopiesPerTemplate, static_cast<int>(most)))
        << name;
    free += track->FreeCopies(name);
  }
  EXPECT_EQ(track->transform()->childCount(), static_cast<int>(track->activePieces.size()) + free);
}

TEST_F(EndlessParts, GrowthWaitsWhileTheRunIsNotStarted) {
  Step(1);
  endless->GameOver();
  const float slot = track->nextSpawnX;
  FlyTo(slot);
  FlyTo(slot + 10);
  EXPECT_EQ(track->nextSpawnX, slot);
  endless->StartGame();
  FlyTo(slot + 11);
  EXPECT_EQ(track->nextSpawnX, slot + 50);
}

TEST_F(EndlessParts, TheSpeedStepsReachTheCraftAndStopJustUnderTheCeiling) {
  Step(1);
  float last = endless->currentSpeed;
  int steps = 0;
  for (float x = 0; x < 3000; x += 0.5f) {
    FlyTo(x);
    EXPECT_EQ(craft->moveSpeed, endless->currentSpeed);
    if (endless->currentSpeed != last) {
      ++steps;
      EXPECT_FLOAT_EQ(endless->lastSpeedIncreaseDistance, 100.0f * steps) << steps;
      last = endless->currentSpeed;
    }
  }
  EXPECT_EQ(steps, 12);
  EXPECT_FLOAT_EQ(endless->currentSpeed, 4.999999f);
  EXPECT_LE(endless->currentSpeed, endless->maxSpeed);
}

TEST_F(EndlessParts, ANewBestIsStoredAndAShorterRunLeavesIt) {
  auto* best = Make("Best")->AddComponent<Text>();
  endless->ResultsBestDistanceText = best;
  Prefs::SetFloat(keys::kBestScoreMeter, 640.0f);
  Step(1);
  EXPECT_EQ(best->text, "640 m");  // at start in the number's plain form
  endless->distanceTraveled = 812.6f;
  endless->UpdateBestScore();
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::kBestScoreMeter, 0), 812.6f);
  EXPECT_EQ(best->text, "813 m");
  endless->distanceTraveled = 700.0f;
  endless->UpdateBestScore();
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::kBestScoreMeter, 0), 812.6f);
  EXPECT_EQ(best->text, "813 m");
  EXPECT_FLOAT_EQ(endless->currentScore, 700.0f);
}

TEST_F(EndlessParts, ASecondManagerDestroysItsOwnObject) {
  Step(1);
  // A handle: the second object may be gone (freed) after the frame.
  Ref<GameObject> second(Make("SecondManager"));
  second->AddComponent<EndlessManager>();
  Step(1);
  EXPECT_EQ(EndlessManager::Instance(), endless);
  EXPECT_TRUE(!second || second->IsDestroyRequested() || !world->FindByName("SecondManager"));
}

TEST_F(EndlessParts, TheSameSeedLaysTheSameTrack) {
  Random::SetRunSeed(7u);
  track->tutorialPieces = {"TTut", "TEasy", "TMed", "THard"};
  Step(1);
  std::vector<std::string> first = Pieces();
  // A second world with the same run seed.
  world.reset();
  world = std::make_unique<World>();
  Random::SetRunSeed(7u);
  SetUp();
  track->tutorialPieces = {"TTut", "TEasy", "TMed", "THard"};
  Step(1);
  EXPECT_EQ(Pieces(), first);
}

}  // namespace
}  // namespace hw::test
