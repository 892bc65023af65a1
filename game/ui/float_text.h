#pragma once
// A float in the shortest decimal form that reads back as the same value
// (4 -> "4", 0.25 -> "0.25", 812.6 -> "812.6"), as log lines print numbers.
#include <string>

namespace hw {

std::string ShortestFloatText(float value);

}  // namespace hw
