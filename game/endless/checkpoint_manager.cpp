/*
 * Advances the count before testing it, so the first piece is tested as number 1.
 */
#include "game/endless/checkpoint_manager.h"

#include "game/modes/mode_rules.h"

namespace hw {

bool CheckpointManager::CountPiece() {
  currentPieceCount += 1;
  return modes::IsCheckpointPiece(currentPieceCount, piecesBeforeCheckpoint);
}

}  // namespace hw
