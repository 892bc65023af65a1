#pragma once
// Measures of rendered pictures for tests that compare looks: brightness of a
// colour, the mean brightness of a square around a screen point, and how many
// pixels of a box two pictures disagree on.
#include <cmath>

#include "engine/core/math.h"
#include "engine/image/image.h"

namespace hw::test {

inline float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Mean luma of a square of 2 * half + 1 pixels around a screen point (y up, as
// cameras count); the part outside the picture is left out.
inline float MeanLuma(const Image& img, Vec3 screen, int half) {
  float sum = 0;
  int n = 0;
  const int cx = static_cast<int>(screen.x), cy = img.height - 1 - static_cast<int>(screen.y);
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      sum += Luma(img.GetPixel(x, y));
      ++n;
    }
  return n ? sum / static_cast<float>(n) : 0.0f;
}

// Whether every channel of c is within tolerance of want's.
inline bool Near(Color c, Color want, float tolerance) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

// Pixels of the box [x0, x1) x [y0, y1) (top row first) that differ between two
// pictures of one size by more than a tenth in some channel.
inline int Differing(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += !Near(a.GetPixel(x, y), b.GetPixel(x, y), 0.1f);
  return n;
}

}  // namespace hw::test
