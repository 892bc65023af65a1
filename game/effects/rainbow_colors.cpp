/*
 * Computes cycling colours, either from a time around the hue circle or by stepping a caller-held
 * position through a palette.
 */
#include "game/effects/rainbow_colors.h"

#include <algorithm>
#include <cmath>

namespace hw::rainbow {

Color RainbowAt(float seconds, float cyclesPerSecond, float saturation, float value) {
  float x = seconds * cyclesPerSecond;
  // Keeps the fraction for negative input too: -0.25 gives 0.75.
  float h = x - std::floor(x);
  Color c = Color::HSVToRGB(h, saturation, value);
  c.a = 1.0f;
  return c;
}

Color PaletteColor(const std::vector<Color>& colors, float& position, float speed, float dt, bool blend) {
  const float n = static_cast<float>(colors.size());
  // The palette must not be empty, since its size is the divisor.
  float p = std::fmod(position + speed * dt, n);
  if (p < 0.0f) p += n;
  position = std::clamp(p, 0.0f, n);
  int i = std::min(static_cast<int>(position), static_cast<int>(colors.size()) - 1);
  Color c = colors[static_cast<size_t>(i)];
  if (blend) {
    float f = std::clamp(position - static_cast<float>(i), 0.0f, 1.0f);
    // With three colours, position 2.25 mixes the last with a quarter of the first.
    c = c + (colors[static_cast<size_t>((i + 1) % static_cast<int>(colors.size()))] - c) * f;
  }
  return c;
}

}  // namespace hw::rainbow
