#pragma once
// Lays the endless track: the start piece at the origin, then pieces end to end
// along +x, each from the difficulty pool of its slot's distance past the end of
// the start piece (tutorial, easy, medium, hard, expert), so a run climbs through
// every pool; every fifth piece is a checkpoint piece from the CheckpointManager.
// A piece is added when the next slot comes closer than spawnTriggerDistance ahead
// of the craft (at most one per frame), and pieces more than 200 units behind the
// craft are destroyed then, so the track only holds the stretch around the craft,
// except the piece under the point a revival would put the craft back at and every
// piece after it. Growth waits while the endless manager's run is not started.
//
// Templates are named as under content/templates. Picks are uniform, from a
// generator seeded from the run seed (--seed) when the track starts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"

namespace hw {

class CheckpointManager;
class GameManager;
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

  void Awake() override;
  void Start() override;
  void Update() override;

  // Adds the next piece at nextSpawnX; false when its pool was empty (no piece).
  bool SpawnNextPiece();
  // Destroys the pieces more than 200 units behind x, keeping the piece under the
  // revival point and all after it.
  void RemoveOldPieces(float craftX);
  // The pool for a distance past the end of the start piece.
  const std::vector<std::string>& PoolFor(float distance) const;
  // The distance past the end of the start piece of the next slot (where the next
  // piece will be laid): what its pool is chosen by.
  float NextSlotDistance() const;
  // The x of the oldest piece laid (the start of the track), or nextSpawnX without pieces.
  float TrackStartX() const;

 private:
  GameObject* Place(const std::string& templateName);
  // Where the piece ends along x.
  float PieceEndX(const GameObject* piece) const;
  Random random_;
  Ref<GameObject> startPiece_;
  Ref<GameManager> gameManager_;
};

}  // namespace hw
