#pragma once
// Measures of rendered pictures for tests that compare looks: brightness of a
// colour and the mean brightness of a square around a screen point.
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

}  // namespace hw::test
