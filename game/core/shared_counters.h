#pragma once
// The two process-wide counters of the play scenes. Per process: they outlive
// scene loads, and the next play scene sets them again when its first craft
// starts. The craft class reaches them under the names the rest of the game uses,
// PlayerController::alivePlayerCount and PlayerController::sharedCoins.
#include <cstdint>

namespace hw {

struct SharedCounters {
  // Number of craft currently alive (the two-player rules read it).
  static inline std::int32_t alivePlayerCount = 2;
  // In-scene mirror of the "Coin" balance during a run: every credit in a play
  // scene goes through it (coins::Credit). Outside a run it is stale: the menu
  // edits "Coin" directly (coins::Store) and the next run reads it again.
  static inline std::int32_t sharedCoins = 0;
};

}  // namespace hw
