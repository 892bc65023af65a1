#pragma once
// The player's craft.
#include <cstdint>
#include <map>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hw {

class PlayerController : public Component {
 public:
  // Process-wide counters; they outlive scenes and the next scene re-initialises them.
  // Number of craft currently alive (the two-player rules read it).
  static inline std::int32_t alivePlayerCount = 0;
  // In-scene mirror of the "Coin" balance: every coin credit during a run goes through it.
  static inline std::int32_t sharedCoins = 0;
  // A coin's scale before the magnet shrank it, by the coin object's instance id.
  static inline std::map<std::int32_t, Vec3> coinOriginalScales;
};

}  // namespace hw
