/*
 * Builds the track around one cursor, nextSpawnX, the x where the next piece goes. Start seeds the
 * random source, lays the start piece and then the initial pieces; Update compares the cursor with
 * the craft's x and, when the track ahead runs short, adds one piece and prunes the old ones. The
 * choice of pool comes from the checkpoint count first and from EndlessManager's distance
 * otherwise.
 */
#include "game/endless/endless_level_generator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "game/core/tags.h"
#include "game/endless/checkpoint_manager.h"
#include "game/endless/endless_manager.h"
#include "game/modes/mode_rules.h"

namespace hw {
namespace {

// Function-local static, shared by all generators; an empty value means no fixed seed. It is read
// in Start, so SeedRuns must be called before then to matter.
std::optional<std::uint32_t>& RunSeed() {
  static std::optional<std::uint32_t> seed;
  return seed;
}

}  // namespace

void EndlessLevelGenerator::SeedRuns(std::optional<std::uint32_t> seed) { RunSeed() = seed; }

void EndlessLevelGenerator::Awake() {
  // Pieces come and go all run long; the list never grows past a handful.
  activePieces.reserve(32);
}

const std::vector<std::string>& EndlessLevelGenerator::PoolFor(float distance) const {
  switch (modes::PoolForDistance(distance)) {
    case modes::Pool::Tutorial: return tutorialPieces;
    case modes::Pool::Easy: return easyPieces;
    case modes::Pool::Medium: return mediumPieces;
    case modes::Pool::Hard: return hardPieces;
    case modes::Pool::Expert: return expertPieces;
  }
  // Reached only by a value outside the cases above.
  return expertPieces;
}

GameObject* EndlessLevelGenerator::Place(const std::string& templateName) {
  GameObject* piece = InstantiateTemplate(templateName, {nextSpawnX, 0, 0}, Quat::Identity(), transform());
  if (!piece) Log::Error("[EndlessLevelGenerator] piece template \"" + templateName + "\" could not be made");
  return piece;
}

void EndlessLevelGenerator::Start() {
  random_.seed(RunSeed() ? *RunSeed() : std::random_device{}());
  if (!checkpointManager) checkpointManager = FindObjectOfType<CheckpointManager>();
  if (!startPieceTemplate.empty()) {
    if (GameObject* start = InstantiateTemplate(startPieceTemplate, {0, 0, 0}, Quat::Identity(), transform()))
      activePieces.emplace_back(start);
    hasSpawnedStartPiece = true;
    // The cursor moves on even when the template could not be made, so the first pieces keep their
    // place.
    nextSpawnX += startPieceLength;
  }
  for (int i = 0; i < initialPieces; ++i) SpawnNextPiece();
}

bool EndlessLevelGenerator::SpawnNextPiece() {
  const std::vector<std::string>* pool = nullptr;
  CheckpointManager* checkpoints = checkpointManager.Get();
  const bool checkpoint = checkpoints && checkpoints->CountPiece();
  if (checkpoint) {
    pool = &checkpoints->checkpointTemplates;
  } else {
    const EndlessManager* endless = EndlessManager::Instance();
    pool = &PoolFor(endless ? endless->distanceTraveled : 0.0f);
  }
  // The cursor stays put here, so Update tries the same slot again on a later frame.
  if (pool->empty()) return false;  // the counter has still advanced
  std::uniform_int_distribution<std::size_t> pick(0, pool->size() - 1);
  GameObject* piece = Place((*pool)[pick(random_)]);
  // Must come before the cursor advances, or it would record the slot after the checkpoint.
  if (checkpoint) checkpoints->lastCheckpointPosition = {nextSpawnX, 0, 0};
  if (piece) activePieces.emplace_back(piece);
  nextSpawnX += pieceLength;
  return true;
}

void EndlessLevelGenerator::RemoveOldPieces(float craftX) {
  // Walks from the back so that erasing an entry does not shift those still to be visited.
  for (std::size_t i = activePieces.size(); i-- > 0;) {
    GameObject* piece = activePieces[i].Get();
    // References to pieces already gone fall through and are dropped from the list; a piece
    // exactly at the limit stays.
    if (piece && !(piece->transform()->position().x < craftX - kRemoveBehind)) continue;
    if (piece) Destroy(piece);
    activePieces.erase(activePieces.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void EndlessLevelGenerator::Update() {
  const EndlessManager* endless = EndlessManager::Instance();
  if (!endless || !endless->isGameStarted) return;
  if (!playerTransform) {
    if (World* w = World::Current())
      if (GameObject* craft = w->FindWithTag(tags::kPlayer)) playerTransform = craft->transform();
    return;
  }
  const float craftX = playerTransform->position().x;
  // With the default lengths, a start piece and five initial pieces put nextSpawnX at 350, so the
  // next one is added once the craft passes x 310.
  if (nextSpawnX - craftX < spawnTriggerDistance) {
    SpawnNextPiece();
    RemoveOldPieces(craftX);
  }
}

}  // namespace hw
