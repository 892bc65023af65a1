#pragma once
// The obstacle and background colour of a range of levels.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hw {

struct LevelColorSet {
  std::string setName = "Level Set";
  int startLevel = 0;  // zero-based, inclusive
  int endLevel = 4;    // inclusive
  Color obstacleColor{0, 1, 0, 1};
  Color backgroundColor{0, 1, 0, 1};

  // Green, blue, orange and red, five levels each.
  static std::vector<LevelColorSet> Defaults();
};

}  // namespace hw
