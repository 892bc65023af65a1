// The twenty levels, tuned by hand. Levels 1-5 teach the climb and the dive with
// wide openings; 6-10 bring gates and low ceilings; 11-15 tighter rhythm and
// floating blocks; from 13 gates whose jaws close as the craft comes; 16-20 big
// height changes, dense obstacles, thin clearances. Level 1 opens with one hold that
// passes its first two rings, and nothing but the floor and ceiling for 4 s.
#include "tools/levelgen/level_generator.h"

namespace hw::levelgen {

const std::vector<LevelParams>& LevelTable() {
  // seed, seconds, ringEvery, waypointEvery, maxRise, bandLow, bandHigh, obstacleEvery, clearance,
  // towers, hangs, gates, floats, lowCeilings, coinLineShare[, closingGates, lessonHoldFrom, lessonHoldTo,
  // firstObstacleSeconds]
  static const std::vector<LevelParams> table = {
      {101, 42, 1.70f, 3.0f, 1.2f, 2.6f, 6.2f, 4.5f, 2.00f, 1.0f, 0.6f, 0.0f, 0.0f, 0.0f, 0.70f, 0.0f, 0.3f, 1.3f,
       4.0f},
      {102, 45, 1.65f, 2.9f, 1.5f, 2.4f, 6.4f, 4.0f, 1.90f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.65f},
      {103, 47, 1.60f, 2.8f, 1.8f, 2.4f, 6.6f, 3.6f, 1.85f, 1.0f, 1.0f, 0.3f, 0.0f, 0.0f, 0.60f},
      {104, 50, 1.60f, 2.7f, 2.0f, 2.2f, 6.6f, 3.3f, 1.80f, 1.0f, 1.0f, 0.5f, 0.0f, 0.2f, 0.60f},
      {105, 52, 1.55f, 2.6f, 2.2f, 2.2f, 6.8f, 3.1f, 1.75f, 1.0f, 1.0f, 0.7f, 0.0f, 0.3f, 0.55f},
      {106, 54, 1.50f, 2.5f, 2.4f, 2.0f, 6.8f, 2.9f, 1.65f, 0.8f, 0.8f, 1.0f, 0.0f, 0.4f, 0.55f},
      {107, 56, 1.50f, 2.4f, 2.6f, 2.0f, 7.0f, 2.7f, 1.60f, 0.8f, 0.8f, 1.0f, 0.2f, 0.5f, 0.55f},
      {108, 58, 1.45f, 2.3f, 2.8f, 2.0f, 7.0f, 2.6f, 1.55f, 0.8f, 0.8f, 1.0f, 0.4f, 0.5f, 0.50f},
      {109, 60, 1.45f, 2.2f, 3.0f, 1.9f, 7.1f, 2.5f, 1.50f, 0.7f, 0.7f, 1.2f, 0.5f, 0.5f, 0.50f},
      {110, 62, 1.40f, 2.2f, 3.2f, 1.9f, 7.1f, 2.4f, 1.45f, 0.7f, 0.7f, 1.2f, 0.6f, 0.6f, 0.50f},
      {111, 64, 1.40f, 2.1f, 3.3f, 1.8f, 7.2f, 2.3f, 1.42f, 0.6f, 0.6f, 1.3f, 0.8f, 0.6f, 0.50f},
      {112, 66, 1.35f, 2.0f, 3.4f, 1.8f, 7.2f, 2.2f, 1.38f, 0.6f, 0.6f, 1.3f, 0.9f, 0.6f, 0.45f},
      {113, 68, 1.35f, 2.0f, 3.6f, 1.8f, 7.2f, 2.1f, 1.35f, 0.6f, 0.6f, 1.4f, 1.0f, 0.7f, 0.45f, 0.30f},
      {114, 70, 1.30f, 1.9f, 3.8f, 1.7f, 7.3f, 2.0f, 1.32f, 0.5f, 0.5f, 1.4f, 1.0f, 0.7f, 0.45f, 0.35f},
      {115, 72, 1.30f, 1.9f, 4.0f, 1.7f, 7.3f, 1.9f, 1.28f, 0.5f, 0.5f, 1.5f, 1.1f, 0.7f, 0.45f, 0.40f},
      {116, 75, 1.25f, 1.8f, 4.2f, 1.6f, 7.4f, 1.8f, 1.25f, 0.5f, 0.5f, 1.5f, 1.2f, 0.8f, 0.40f, 0.45f},
      {117, 78, 1.25f, 1.8f, 4.4f, 1.6f, 7.4f, 1.7f, 1.22f, 0.4f, 0.4f, 1.6f, 1.2f, 0.8f, 0.40f, 0.50f},
      {118, 81, 1.20f, 1.7f, 4.6f, 1.6f, 7.4f, 1.65f, 1.18f, 0.4f, 0.4f, 1.6f, 1.3f, 0.8f, 0.40f, 0.50f},
      {119, 84, 1.20f, 1.6f, 4.8f, 1.5f, 7.5f, 1.6f, 1.14f, 0.4f, 0.4f, 1.7f, 1.3f, 0.9f, 0.40f, 0.55f},
      {120, 87, 1.15f, 1.6f, 5.0f, 1.5f, 7.5f, 1.5f, 1.10f, 0.4f, 0.4f, 1.8f, 1.4f, 0.9f, 0.35f, 0.60f},
  };
  return table;
}

}  // namespace hw::levelgen
