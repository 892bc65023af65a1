#pragma once
// Lays the endless track: the start piece at the origin, then pieces end to end
// along +x, each from the difficulty pool of its slot's distance past the end of
// the start piece (tutorial, easy, medium, hard, expert), so a run climbs through
// every pool; every fifth piece is a checkpoint piece from the CheckpointManager.
// A piece is added when the next slot comes closer than spawnTriggerDistance ahead
// of the craft (at most one per frame), and pieces more than 200 units behind the
// craft are taken away just before, so the track only holds the stretch around the craft,
// except the piece under the point a revival would put the craft back at and every
// piece after it. Growth waits while the endless manager's run is not started.
//
// Templates are named as under content/templates. Picks are uniform, from a
// generator seeded from the run seed (--seed) when the track starts.
//
// Pieces are kept, not destroyed: when the track starts, kCopiesPerTemplate copies
// of every pool's and checkpoint's template are built and hidden; laying a piece
// takes a free copy, puts it back as built (engine/scene/reusable_copy.h: coins,
// broken rings, colliders, poses, windows, colours) and shows it; a piece removed
// behind the craft is hidden again. A copy that cannot be put back is destroyed and
// a template wanted more often at once gets another copy, so in play the track
// builds nothing once every template has the copies it needs. Copies are built
// with the run's random stream saved and put back, and each reuse draws from it
// what a new copy's construction would: a run plays out as with new pieces. The
// start piece is laid once a run: built when the track starts, hidden when left.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/scene/reusable_copy.h"

namespace hw {

class CheckpointManager;
class GameManager;
class Transform;

class EndlessLevelGenerator : public Component {
 public:
  static constexpr float kRemoveBehind = 200.0f;
  static constexpr int kCopiesPerTemplate = 3;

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
  // Takes away the pieces more than 200 units behind x (hidden for their next use),
  // keeping the piece under the revival point and all after it.
  void RemoveOldPieces(float craftX);
  // The pool for a distance past the end of the start piece.
  const std::vector<std::string>& PoolFor(float distance) const;
  // The distance past the end of the start piece of the next slot (where the next
  // piece will be laid): what its pool is chosen by.
  float NextSlotDistance() const;
  // The x of the oldest piece laid (the start of the track), or nextSpawnX without pieces.
  float TrackStartX() const;
  // Pieces laid from a copy that had been laid and taken away before.
  int piecesLaidAgain = 0;
  // Copies kept of a piece template (laid or free), and how many of them are free.
  int KeptCopies(const std::string& templateName) const;
  // Copies kept of every template.
  int KeptCopies() const;
  int FreeCopies(const std::string& templateName) const;

 private:
  struct KeptPiece {
    std::string templateName;
    ReusableCopy copy;
    bool laid = false;
    bool used = false;  // laid at least once
  };
  GameObject* Place(const std::string& templateName);
  // A free kept copy put back as built, or a new copy (kept from then on), at nextSpawnX.
  GameObject* Take(const std::string& templateName);
  // Hides a kept piece for its next use (destroys it when it cannot be put back).
  void Release(GameObject* piece);
  void BuildKeptCopies();
  std::vector<KeptPiece> kept_;
  // Where the piece ends along x.
  float PieceEndX(const GameObject* piece) const;
  Random random_;
  Ref<GameObject> startPiece_;
  Ref<GameManager> gameManager_;
};

}  // namespace hw
