#pragma once
// The colour rules of the combo-lit scenery as plain functions.
#include <vector>

#include "engine/core/math.h"

namespace hw::rainbow {

// The rainbow at a time: hue = fractional part of (seconds x cyclesPerSecond).
Color RainbowAt(float seconds, float cyclesPerSecond, float saturation, float value);

// Advances a palette position (in entries, 0..n) by speed x dt and gives the colour
// there: entry i, blended towards entry i + 1 (wrapping) by the fraction when blend
// is on. For two or more colours; position is updated in place.
Color PaletteColor(const std::vector<Color>& colors, float& position, float speed, float dt, bool blend);

}  // namespace hw::rainbow
