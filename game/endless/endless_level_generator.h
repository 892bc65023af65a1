#pragma once
// Lays the endless track: the start piece at the origin, then pieces end to end
// along +x, each from the difficulty pool of the distance flown (tutorial, easy,
// medium, hard, expert), every fifth a checkpoint piece from the
// CheckpointManager. A piece is added when the next slot comes closer than
// spawnTriggerDistance ahead of the craft (at most one per frame), and pieces
// more than 200 units behind the craft are destroyed then, so the track only
// holds the stretch around the craft. Growth waits while the endless manager's
// run is not started.
//
// Templates are named as under content/templates. Picks are uniform; the random
// source can be seeded for repeatable runs.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace hw {

class CheckpointManager;
class Transform;

class EndlessLevelGenerator : public Component {
 public:
  static constexpr float kRemoveBehind = 200.0f;

  std::string startPieceTemplate;
  float startPieceLength = 100.0f;
  bool hasSpawnedStartPiece = false;
  std::vector<std::string> tutorialPieces;
  std::vector<std::string> easyPieces;
  std::vector<std::string> mediumPieces;
  std::vector<std::string> hardPieces;
  std::vector<std::string> expertPieces;
  Ref<CheckpointManager> checkpointManager;
  float pieceLength = 50.0f;
  std::int32_t initialPieces = 5;
  float spawnTriggerDistance = 40.0f;
  std::vector<Ref<GameObject>> activePieces;  // oldest first
  float nextSpawnX = 0.0f;
  Ref<Transform> playerTransform;

  // Every generator made from now on picks from this seed (nothing: a fresh random seed).
  static void SeedRuns(std::optional<std::uint32_t> seed);

  void Awake() override;
  void Start() override;
  void Update() override;

  // Adds the next piece at nextSpawnX; false when its pool was empty (no piece).
  bool SpawnNextPiece();
  // Destroys the pieces more than 200 units behind x.
  void RemoveOldPieces(float craftX);
  // The pool for a distance, as the track picks it.
  const std::vector<std::string>& PoolFor(float distance) const;

 private:
  GameObject* Place(const std::string& templateName);
  std::mt19937 random_;
};

}  // namespace hw
