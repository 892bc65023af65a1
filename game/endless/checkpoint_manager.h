#pragma once
// Supplies the endless track's checkpoint pieces: it counts the pieces added and
// says which are checkpoints (every piecesBeforeCheckpoint-th), picking their
// template and remembering where the last one went.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hw {

class CheckpointManager : public Component {
 public:
  std::vector<std::string> checkpointTemplates;
  std::int32_t piecesBeforeCheckpoint = 5;
  std::int32_t currentPieceCount = 0;
  Vec3 lastCheckpointPosition{0, 0, 0};

  // Counts one more piece; true when it is to be a checkpoint piece.
  bool CountPiece();
};

}  // namespace hw
