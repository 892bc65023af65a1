/*
 * Paints solid rectangles and laid-out glyphs into an RGBA8 image on the CPU. DrawLayout takes
 * coverage from the atlas one texel per pixel, without scaling, and blends the colour over what is
 * there. The layout must have been made with the same atlas, since its quads hold only page
 * numbers and coordinates.
 */
#include "engine/text/text_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hw::text {
namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

RgbaImage::RgbaImage(int w, int h, Color fill) : Image(std::max(0, w), std::max(0, h)) { Fill(fill); }

void RgbaImage::Fill(Color c) { FillRect(0, 0, width, height, c); }

void RgbaImage::FillRect(int x, int y, int w, int h, Color c) {
  const uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  // Clipping happens in the loop bounds, so a rectangle outside the image or with a negative size
  // draws nothing.
  for (int yy = std::max(0, y); yy < std::min(height, y + h); ++yy) {
    for (int xx = std::max(0, x); xx < std::min(width, x + w); ++xx) {
      std::copy(rgba, rgba + 4, &pixels[(static_cast<size_t>(yy) * static_cast<size_t>(width) + static_cast<size_t>(xx)) * 4]);
    }
  }
}

void DrawLayout(const TextLayout& layout, const GlyphAtlas& atlas, RgbaImage& image, int x, int y, Color color) {
  const auto& pages = atlas.Pages();
  const float src[3] = {color.r, color.g, color.b};
  for (const GlyphQuad& q : layout.glyphs) {
    if (q.page < 0 || static_cast<size_t>(q.page) >= pages.size()) continue;
    const AtlasPage& page = pages[static_cast<size_t>(q.page)];
    // Undoes the division by the page size: 37/512 times 512 is 37 again, with rounding to absorb
    // float error.
    const int gx = static_cast<int>(std::lround(q.u0 * static_cast<float>(page.width)));
    const int gy = static_cast<int>(std::lround(q.v0 * static_cast<float>(page.height)));
    const int w = static_cast<int>(q.x1 - q.x0), h = static_cast<int>(q.y1 - q.y0);
    const int ox = x + static_cast<int>(q.x0), oy = y + static_cast<int>(q.y0);
    for (int row = 0; row < h; ++row) {
      const int dy = oy + row;
      if (dy < 0 || dy >= image.height) continue;
      for (int col = 0; col < w; ++col) {
        const int dx = ox + col;
        if (dx < 0 || dx >= image.width) continue;
        const float cov = page.pixels[static_cast<size_t>(gy + row) * static_cast<size_t>(page.width) + static_cast<size_t>(gx + col)] / 255.0f;
        const float a = cov * color.a;
        if (a <= 0) continue;
        uint8_t* d = &image.pixels[(static_cast<size_t>(dy) * static_cast<size_t>(image.width) + static_cast<size_t>(dx)) * 4];
        // Full coverage with alpha 0.5 gives a = 0.5, so white over black becomes 128.
        for (int c = 0; c < 3; ++c) d[c] = ToByte(src[c] * a + (d[c] / 255.0f) * (1 - a));
        // An opaque background stays opaque: 0.5 + 1 * 0.5 = 1.
        d[3] = ToByte(a + (d[3] / 255.0f) * (1 - a));
      }
    }
  }
}

}  // namespace hw::text
