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
#include "game/run/game_manager.h"

namespace hw {

void EndlessLevelGenerator::Awake() {
  // Pieces come and go all run long; the list never grows past a handful.
  activePieces.reserve(32);
  kept_.reserve(128);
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

GameObject* EndlessLevelGenerator::Take(const std::string& templateName) {
  for (std::size_t i = kept_.size(); i-- > 0;)
    if (!kept_[i].copy.root()) kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));  // destroyed from outside
  for (KeptPiece& k : kept_) {
    if (k.laid || k.templateName != templateName) continue;
    GameObject* piece = k.copy.root();
    k.copy.Restore();
    Transform* t = piece->transform();
    t->set_position({nextSpawnX, 0, 0});
    t->set_rotation(Quat::Identity());
    // Last under the track, as a new piece would be.
    t->SetSiblingIndex(transform()->childCount() - 1);
    piece->SetActive(true);
    k.laid = true;
    if (k.used) ++piecesLaidAgain;
    k.used = true;
    return piece;
  }
  GameObject* piece = Place(templateName);
  if (!piece) return nullptr;
  kept_.push_back({templateName, {}, true, true});
  kept_.back().copy.Capture(piece);
  return piece;
}

void EndlessLevelGenerator::Release(GameObject* piece) {
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    KeptPiece& k = kept_[i];
    if (k.copy.root() != piece) continue;
    if (k.copy.Restorable()) {
      k.copy.Hide();
      k.laid = false;
    } else {
      Destroy(piece);
      kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return;
  }
  Destroy(piece);  // not laid by this track
}

void EndlessLevelGenerator::BuildKeptCopies() {
  // The run's numbers are those it would draw without these copies: each use of a
  // copy draws what building it drew.
  const Random::RunState numbers = Random::SaveRunState();
  const std::size_t first = kept_.size();
  auto build = [&](const std::vector<std::string>& pool) {
    for (const std::string& name : pool) {
      if (KeptCopies(name) >= kCopiesPerTemplate) continue;
      for (int n = KeptCopies(name); n < kCopiesPerTemplate; ++n) {
        // Far below the track until used; shown until every copy exists, so the lists
        // their showing joins (renderers, colliders) grow here, not in play.
        GameObject* piece = InstantiateTemplate(name, {0, -10000.0f, 0}, Quat::Identity(), transform());
        if (!piece) break;  // the loader said why
        kept_.push_back({name, {}, false, false});
        kept_.back().copy.Capture(piece);
      }
    }
  };
  for (const auto* pool : {&tutorialPieces, &easyPieces, &mediumPieces, &hardPieces, &expertPieces}) build(*pool);
  if (CheckpointManager* checkpoints = checkpointManager.Get()) build(checkpoints->checkpointTemplates);
  std::vector<Component*> warm;
  for (std::size_t i = first; i < kept_.size(); ++i) {
    GameObject* piece = kept_[i].copy.root();
    warm.clear();
    piece->GetComponentsInChildren<Component>(warm, /*includeInactive=*/true);
    for (Component* c : warm) c->OnPrewarm();
    kept_[i].copy.Hide();
  }
  Random::RestoreRunState(numbers);
}

int EndlessLevelGenerator::KeptCopies(const std::string& templateName) const {
  int n = 0;
  for (const KeptPiece& k : kept_)
    if (k.templateName == templateName && k.copy.root()) ++n;
  return n;
}

int EndlessLevelGenerator::KeptCopies() const {
  int n = 0;
  for (const KeptPiece& k : kept_)
    if (k.copy.root()) ++n;
  return n;
}

int EndlessLevelGenerator::FreeCopies(const std::string& templateName) const {
  int n = 0;
  for (const KeptPiece& k : kept_)
    if (k.templateName == templateName && k.copy.root() && !k.laid) ++n;
  return n;
}

void EndlessLevelGenerator::Start() {
  random_.Seed(Random::NextSeed());
  if (!checkpointManager) checkpointManager = FindObjectOfType<CheckpointManager>();
  gameManager_ = FindObjectOfType<GameManager>();
  BuildKeptCopies();
  if (!startPieceTemplate.empty()) {
    // Kept too (it is laid once a run): hidden when the craft has left it behind.
    if (GameObject* start = Take(startPieceTemplate)) {
      activePieces.emplace_back(start);
      startPiece_ = start;
    }
    hasSpawnedStartPiece = true;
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
    pool = &PoolFor(NextSlotDistance());
  }
  if (pool->empty()) return false;  // the counter has still advanced
  GameObject* piece = Take((*pool)[static_cast<std::size_t>(random_.Range(0, static_cast<int>(pool->size())))]);
  if (checkpoint) checkpoints->lastCheckpointPosition = {nextSpawnX, 0, 0};
  if (piece) activePieces.emplace_back(piece);
  nextSpawnX += pieceLength;
  return true;
}

float EndlessLevelGenerator::NextSlotDistance() const {
  return hasSpawnedStartPiece ? nextSpawnX - startPieceLength : nextSpawnX;
}

float EndlessLevelGenerator::TrackStartX() const {
  for (const Ref<GameObject>& r : activePieces)
    if (const GameObject* piece = r.Get()) return piece->transform()->position().x;
  return nextSpawnX;
}

float EndlessLevelGenerator::PieceEndX(const GameObject* piece) const {
  const float x = piece->transform()->position().x;
  return x + (piece == startPiece_.Get() ? startPieceLength : pieceLength);
}

void EndlessLevelGenerator::RemoveOldPieces(float craftX) {
  // A revival puts the craft back at its checkpoint (or its spawn): the piece
  // under that point and every piece after it stay.
  const GameManager* gm = gameManager_.Get();
  const bool keepForRevival = gm != nullptr;
  const float revivalX = keepForRevival ? gm->RevivalPoint().x : 0.0f;
  for (std::size_t i = activePieces.size(); i-- > 0;) {
    GameObject* piece = activePieces[i].Get();
    if (piece && !(piece->transform()->position().x < craftX - kRemoveBehind)) continue;
    if (piece && keepForRevival && PieceEndX(piece) > revivalX) continue;
    if (piece) Release(piece);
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
  if (nextSpawnX - craftX < spawnTriggerDistance) {
    // Removed first, so the piece leaving is free to be laid again at once.
    RemoveOldPieces(craftX);
    SpawnNextPiece();
  }
}

}  // namespace hw
