#pragma once
// The endless run's difficulty phases (name, start distance, speed, obstacle and
// coin rates). While the run is started it records, in table order, the last phase
// whose start distance the craft has reached. The track's own pools carry the
// difficulty; nothing here changes the game, the current phase is shown only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace hw {

class Text;

struct DifficultyPhase {
  std::string phaseName;
  float startDistance = 0.0f;
  float playerSpeed = 3.8f;
  float obstacleSpawnRate = 1.0f;
  float coinSpawnRate = 1.0f;
};

class DifficultyManager : public Component {
 public:
  std::vector<DifficultyPhase> phases;
  std::int32_t currentPhaseIndex = -1;
  std::string currentPhaseName;
  Ref<Text> phaseText;  // optional: shows the current phase's name

  void Update() override;
  // The last phase, in table order, whose start distance is at most the distance (-1: none).
  static int PhaseAt(const std::vector<DifficultyPhase>& phases, float distance);
};

}  // namespace hw
