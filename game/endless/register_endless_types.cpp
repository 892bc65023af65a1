/*
 * Binds the endless mode's components and their records to text names. Components go through
 * Registry, with fields bound straight to members, ops to methods without arguments, and
 * properties to functions that compute a value when read. Plain records go through StructCodec,
 * ahead of the components that use them. The player and loading types come first, since the
 * scenery's layout field relies on a record registered there.
 */
#include "game/endless/register_endless_types.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene_render/render_codecs.h"
#include "engine/ui/ui_text.h"
#include "game/endless/checkpoint_manager.h"
#include "game/endless/difficulty_manager.h"
#include "game/endless/endless_environment.h"
#include "game/endless/endless_level_generator.h"
#include "game/endless/endless_manager.h"
#include "game/endless/endless_scenery.h"
#include "game/player/player_controller.h"
#include "game/loading/register_loading_types.h"
#include "game/player/register_player_types.h"

namespace hw {

// Repeated calls do nothing. The flag is set before the nested registrations, so a call that came
// back here through them would return at once instead of recursing.
void RegisterEndlessTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPlayerTypes();
  RegisterLoadingTypes();  // the scenery layout record

  using EM = EndlessManager;
  // Settings and running state are bound alike, but InitializeGame overwrites isGameStarted,
  // distanceTraveled, currentSpeed and lastSpeedIncreaseDistance at Start, so values given to
  // these four earlier do not last. SetSpeedSettings takes arguments and is not among the ops.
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
  // nextSpawnX is both a setting and running state: its value before Start places the first piece,
  // then it moves on by startPieceLength or pieceLength with each slot. With the defaults and a
  // start piece, the next slot lies at x 100, which NextSlotDistance counts as 0.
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
                            // Counts list entries, including one whose object was destroyed
                            // elsewhere, until RemoveOldPieces drops it; the count can therefore
                            // exceed the number of names in "pieces".
                            return static_cast<int>(g->activePieces.size());
                          }))
      // The pieces laid now, oldest first, as "name@x" joined by spaces (read by traces only).
      .Property<GEN, std::string>("pieces", std::function<std::string(const GEN*)>([](const GEN* g) {
                                    std::string out;
                                    for (const Ref<GameObject>& r : g->activePieces)
                                      if (const GameObject* piece = r.Get()) {
                                        // The space goes in front of every piece but the first, so
                                        // there is none at either end, and a track without pieces
                                        // gives an empty string.
                                        if (!out.empty()) out += ' ';
                                        // The cast cuts the fraction off rather than rounding: a
                                        // piece named a at x 149.9 reads "a@149".
                                        out += piece->name() + "@" +
                                               std::to_string(static_cast<int>(piece->transform()->position().x));
                                      }
                                    return out;
                                  }))
      .Property<GEN, float>("trackStartX",
                            std::function<float(const GEN*)>([](const GEN* g) { return g->TrackStartX(); }))
      // Every component alive in the world: a run that leaks objects shows here.
      .Property<GEN, int>("liveComponentCount", std::function<int(const GEN*)>([](const GEN*) {
                            // The generator argument goes unused: the figure covers the whole
                            // current world, and is 0 when there is none.
                            World* w = World::Current();
                            return w ? static_cast<int>(w->TrackedComponentCount()) : 0;
                          }));

  using CM = CheckpointManager;
  // lastCheckpointPosition is written by the generator's SpawnNextPiece, at the slot's x and
  // before nextSpawnX moves on. The templates listed here are also prebuilt by the generator's
  // BuildKeptCopies.
  Registry::Register<CM>("CheckpointManager")
      .Field("checkpointTemplates", &CM::checkpointTemplates)
      .Field("piecesBeforeCheckpoint", &CM::piecesBeforeCheckpoint)
      .Field("currentPieceCount", &CM::currentPieceCount)
      .Field("lastCheckpointPosition", &CM::lastCheckpointPosition);

  StructCodec<DifficultyPhase>::Field("phaseName", &DifficultyPhase::phaseName);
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
  StructCodec<EndlessMaterialColor>::Field("material", &EndlessMaterialColor::material);
  StructCodec<EndlessMaterialColor>::Field("color", &EndlessMaterialColor::color);
  using LK = EndlessLook;
  StructCodec<LK>::Field("ambient", &LK::ambient);
  StructCodec<LK>::Field("fogColor", &LK::fogColor);
  StructCodec<LK>::Field("fogStart", &LK::fogStart);
  StructCodec<LK>::Field("fogEnd", &LK::fogEnd);
  StructCodec<LK>::Field("skyTop", &LK::skyTop);
  StructCodec<LK>::Field("skyHorizon", &LK::skyHorizon);
  StructCodec<LK>::Field("skyGround", &LK::skyGround);
  StructCodec<LK>::Field("colors", &LK::colors);
  using EE = EndlessEnvironment;
  // The order of looks matters to the scenery: EndlessScenery::Dress uses the current look's index
  // to pick a slot's child group, clamped to the last group. Inserting a look in the middle shifts
  // which props go with the later ones.
  Registry::Register<EE>("EndlessEnvironment")
      .Field("looks", &EE::looks)
      .Field("difficulty", &EE::difficulty)
      .Field("blendSeconds", &EE::blendSeconds);
  using ES = EndlessScenery;
  // A span of 0 or less stops all movement. With a span of 300, a behind of 60 and the camera at x
  // 500, pieces are kept from 440 up to but not including 740, so one at 430 moves to 730. The
  // bases and lap counts are not bound, as Start rebuilds them from the children.
  Registry::Register<ES>("EndlessScenery")
      .Field("span", &ES::span)
      .Field("behind", &ES::behind)
      .Field("byLook", &ES::byLook)
      .Field("layout", &ES::layout)
      .Field("target", &ES::target)
      .Field("environment", &ES::environment);
}

}  // namespace hw
