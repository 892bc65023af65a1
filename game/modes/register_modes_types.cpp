#include "game/modes/register_modes_types.h"

#include <functional>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "game/endless/checkpoint_manager.h"
#include "game/endless/difficulty_manager.h"
#include "game/endless/endless_level_generator.h"
#include "game/endless/endless_manager.h"
#include "game/modes/mobile_controller.h"
#include "game/modes/multiplayer_controller.h"
#include "game/player/player_controller.h"
#include "game/player/register_player_types.h"
#include "game/run/register_run_types.h"

namespace hw {

void RegisterModesTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPlayerTypes();
  RegisterRunTypes();

  using MC = MultiplayerController;
  Registry::Register<MC>("MultiplayerController")
      .Field("player1", &MC::player1)
      .Field("player2", &MC::player2)
      .Field("player1ScoreText", &MC::player1ScoreText)
      .Field("player2ScoreText", &MC::player2ScoreText)
      .Field("sharedCoinText", &MC::sharedCoinText)
      .Field("gameOverPanel", &MC::gameOverPanel)
      .Field("winnerText", &MC::winnerText)
      .Field("restartButton", &MC::restartButton)
      .Field("mainMenuButton", &MC::mainMenuButton)
      .Field("sharedCoins", &MC::sharedCoins)
      .Field("isGameOver", &MC::isGameOver)
      .Field("player1Finished", &MC::player1Finished)
      .Field("player2Finished", &MC::player2Finished)
      .Op("UpdateUI", &MC::UpdateUI)
      .Op("CheckGameEndConditions", &MC::CheckGameEndConditions)
      .Op("PlayerReachedFinish", &MC::PlayerReachedFinish)
      .Op("AddSharedCoin", &MC::AddSharedCoin)
      .Op("RestartGame", &MC::RestartGame)
      .Op("GoToMainMenu", &MC::GoToMainMenu);

  using MB = MobileController;
  Registry::Register<MB>("MobileController")
      .Field("player1Half", &MB::player1Half)
      .Field("player2Half", &MB::player2Half)
      .Field("player1", &MB::player1)
      .Field("player2", &MB::player2);

  using EM = EndlessManager;
  Registry::Register<EM>("EndlessManager")
      .Field("isGameStarted", &EM::isGameStarted)
      .Field("distanceTraveled", &EM::distanceTraveled)
      .Field("baseSpeed", &EM::baseSpeed)
      .Field("currentSpeed", &EM::currentSpeed)
      .Field("speedIncreaseAmount", &EM::speedIncreaseAmount)
      .Field("speedIncreaseInterval", &EM::speedIncreaseInterval)
      .Field("maxSpeed", &EM::maxSpeed)
      .Field("currentPlayer", &EM::currentPlayer)
      .Field("playerController", &EM::playerController)
      .Field("lastSpeedIncreaseDistance", &EM::lastSpeedIncreaseDistance)
      .Field("distanceText", &EM::distanceText)
      .Field("distanceTextPause", &EM::distanceTextPause)
      .Field("ResultsDistanceText", &EM::ResultsDistanceText)
      .Field("ResultsBestDistanceText", &EM::ResultsBestDistanceText)
      .Field("CollectedCoinsText", &EM::CollectedCoinsText)
      .Field("currentScore", &EM::currentScore)
      .Field("bestScore", &EM::bestScore)
      .Op("InitializeGame", &EM::InitializeGame)
      .Op("UpdateBestScore", &EM::UpdateBestScore)
      .Op("UpdatePlayerSpeed", &EM::UpdatePlayerSpeed)
      .Op("StartGame", &EM::StartGame)
      .Op("GameOver", &EM::GameOver)
      .Op("IncreaseSpeed", &EM::IncreaseSpeed);

  using GEN = EndlessLevelGenerator;
  Registry::Register<GEN>("EndlessLevelGenerator")
      .Field("startPieceTemplate", &GEN::startPieceTemplate)
      .Field("startPieceLength", &GEN::startPieceLength)
      .Field("hasSpawnedStartPiece", &GEN::hasSpawnedStartPiece)
      .Field("tutorialPieces", &GEN::tutorialPieces)
      .Field("easyPieces", &GEN::easyPieces)
      .Field("mediumPieces", &GEN::mediumPieces)
      .Field("hardPieces", &GEN::hardPieces)
      .Field("expertPieces", &GEN::expertPieces)
      .Field("checkpointManager", &GEN::checkpointManager)
      .Field("pieceLength", &GEN::pieceLength)
      .Field("initialPieces", &GEN::initialPieces)
      .Field("spawnTriggerDistance", &GEN::spawnTriggerDistance)
      .Field("nextSpawnX", &GEN::nextSpawnX)
      .Field("playerTransform", &GEN::playerTransform)
      .Property<GEN, int>("activePieceCount", std::function<int(const GEN*)>([](const GEN* g) {
                            return static_cast<int>(g->activePieces.size());
                          }))
      // Every component alive in the world: a run that leaks objects shows here.
      .Property<GEN, int>("liveComponentCount", std::function<int(const GEN*)>([](const GEN*) {
                            World* w = World::Current();
                            return w ? static_cast<int>(w->TrackedComponentCount()) : 0;
                          }));

  using CM = CheckpointManager;
  Registry::Register<CM>("CheckpointManager")
      .Field("checkpointTemplates", &CM::checkpointTemplates)
      .Field("piecesBeforeCheckpoint", &CM::piecesBeforeCheckpoint)
      .Field("currentPieceCount", &CM::currentPieceCount)
      .Field("lastCheckpointPosition", &CM::lastCheckpointPosition);

  StructCodec<DifficultyPhase>::Field("phaseName", &DifficultyPhase::phaseName);
  StructCodec<DifficultyPhase>::Field("phaseWordId", &DifficultyPhase::phaseWordId);
  StructCodec<DifficultyPhase>::Field("startDistance", &DifficultyPhase::startDistance);
  StructCodec<DifficultyPhase>::Field("playerSpeed", &DifficultyPhase::playerSpeed);
  StructCodec<DifficultyPhase>::Field("obstacleSpawnRate", &DifficultyPhase::obstacleSpawnRate);
  StructCodec<DifficultyPhase>::Field("coinSpawnRate", &DifficultyPhase::coinSpawnRate);
  using DM = DifficultyManager;
  Registry::Register<DM>("DifficultyManager")
      .Field("phases", &DM::phases)
      .Field("currentPhaseIndex", &DM::currentPhaseIndex)
      .Field("currentPhaseName", &DM::currentPhaseName)
      .Field("phaseText", &DM::phaseText);
}

}  // namespace hw
