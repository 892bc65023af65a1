// The shipped endless scene flown by the autopilot past a thousand metres, through
// every pool and into the expert pieces laid again and again: once the run has
// started no frame allocates on the heap, the frames that lay a piece and take one
// away included (pieces are kept copies used again), with the log's information
// lines read as in the shipped game. Counted, not timed (operator new is replaced
// in this binary); bench_modes shows what laying a piece costs.
#include "bench/support/alloc_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/endless/endless_level_generator.h"
#include "game/endless/endless_manager.h"
#include "game/levels/autopilot.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"

namespace hw::test {
namespace {

TEST(EndlessAllocations, NothingOnceTheRunHasStartedLayingAndTakingAwayPiecesIncluded) {
  Paths::SetContentDir(HW_TEST_CONTENT_DIR);
  Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  RegisterAllTypes();
  Prefs::Use(nullptr);
  SceneManager::LoadBuildList();
  Log::SetStderrEnabled(false);
  int lines = 0;
  const int sink = Log::AddSink([&lines](LogLevel, std::string_view) { ++lines; });
  Random::SetRunSeed(5);
  Input::State().ReleaseAll();
  auto world = std::make_unique<World>();
  ASSERT_TRUE(SceneManager::LoadSceneNow("Endless"));
  GameObject* player = world->FindByPath("Player");
  GameObject* trackObject = world->FindByPath("Track");
  ASSERT_TRUE(player && trackObject);
  PlayerController* craft = player->GetComponent<PlayerController>();
  EndlessLevelGenerator* track = trackObject->GetComponent<EndlessLevelGenerator>();
  ASSERT_TRUE(craft && track);
  player->AddComponent<Autopilot>();

  // Five minutes of game time at 20 frames a second, as the endless scene's long tests fly.
  long allocations = 0, worst = 0;
  int worstFrame = -1, counted = 0, piecesLaid = 0;
  float lastSlot = track->nextSpawnX;
  for (int frame = 0; frame < 6000 && !craft->isDead; ++frame) {
    // Counted from a second after the press that starts the run.
    const bool counting = craft->gameStarted && frame > 40 && counted++ >= 20;
    const long before = bench::AllocationCount();
    world->RunFrame(0.05f);
    const long n = bench::AllocationCount() - before;
    if (track->nextSpawnX != lastSlot) ++piecesLaid, lastSlot = track->nextSpawnX;
    if (!counting) continue;
    allocations += n;
    if (n > worst) worst = n, worstFrame = frame;
  }
  Log::RemoveSink(sink);
  Log::SetStderrEnabled(true);
  ASSERT_FALSE(craft->isDead);
  const EndlessManager* endless = EndlessManager::Instance();
  ASSERT_NE(endless, nullptr);
  EXPECT_GT(endless->distanceTraveled, 1000.0f);
  EXPECT_GT(craft->gameCoins, 100) << "coins were collected on the way";
  EXPECT_GT(lines, 100) << "rings and coins log their lines";
  // Pieces taken away behind the craft were laid again ahead of it.
  EXPECT_GE(track->piecesLaidAgain, 3) << piecesLaid << " pieces laid, " << track->KeptCopies() << " copies kept";
  EXPECT_EQ(allocations, 0) << "most in one frame: " << worst << " at frame " << worstFrame;
  world.reset();
  Input::State().ReleaseAll();
}

}  // namespace
}  // namespace hw::test
