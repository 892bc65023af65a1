#pragma once
// Drawing laid-out text on the CPU into an RGBA8 image, for headless checks
// and tools that have no GL context. The image is an hw::Image, so WritePng
// (engine/image/image.h) writes it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/image/image.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace hw::text {

struct RgbaImage : Image {
  RgbaImage() = default;
  RgbaImage(int w, int h, Color fill);
  void Fill(Color c);
  void FillRect(int x, int y, int w, int h, Color c);
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};

// Blends the layout's glyphs in `color` over the image, with the layout's
// top-left corner at (x, y). Glyphs outside the image are clipped.
void DrawLayout(const TextLayout& layout, const GlyphAtlas& atlas, RgbaImage& image, int x, int y, Color color);

}  // namespace hw::text
