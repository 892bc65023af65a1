// Draws the browser build's icons from the game's logo (the gold bold "HOOPWING"
// of the title screen, here its initial inside a ring) on the loading screen's
// dark blue, with the game's own text engine:
//   make_web_icons OUT_DIR
// writes icon-192.png, icon-512.png, icon-maskable-512.png (the mark inside the
// middle 80%, which a launcher may crop to any shape), apple-touch-icon.png (180)
// and favicon-32.png.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/image/image.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_raster.h"
#include "engine/text/text_shaper.h"

namespace {

using hw::Color;
using hw::text::RgbaImage;

const Color kBackground{0.06f, 0.09f, 0.16f, 1.0f};  // the loading screen
const Color kGold{1.0f, 0.85f, 0.3f, 1.0f};          // the title's logo
const Color kRing{1.0f, 0.8f, 0.15f, 1.0f};          // the coins and the spinner
const Color kOutline{0.1f, 0.05f, 0.2f, 0.9f};       // the logo's outline

void Blend(RgbaImage& img, int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height || coverage <= 0.0f) return;
  uint8_t* p = &img.pixels[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
  const float a = std::min(1.0f, coverage) * c.a;
  const float src[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround((p[i] / 255.0f * (1 - a) + src[i] * a) * 255.0f));
  p[3] = 255;
}

// An anti-aliased ring of the given radius and width (pixels), centred.
void DrawRing(RgbaImage& img, float radius, float width) {
  const float cx = img.width * 0.5f, cy = img.height * 0.5f;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      const float coverage = std::clamp(width * 0.5f + 0.5f - std::fabs(d - radius), 0.0f, 1.0f);
      Blend(img, x, y, kRing, coverage);
    }
  }
}

bool DrawIcon(hw::text::TextShaper& shaper, hw::text::GlyphAtlas& atlas, int size, float markScale,
              const std::filesystem::path& path) {
  RgbaImage img(size, size, kBackground);
  // The mark fills markScale of the icon: the ring's outer edge, the letter inside.
  const float outer = size * markScale * 0.5f;
  const float ringWidth = std::max(1.5f, outer * 0.14f);
  DrawRing(img, outer - ringWidth * 0.5f, ringWidth);
  hw::text::TextStyle style;
  style.bold = true;
  style.pixelSize = std::max(8, static_cast<int>(std::lround(outer * 1.25f)));
  hw::text::TextLayout layout;
  shaper.Layout("H", style, layout);
  if (layout.glyphs.empty()) return false;
  const auto& g = layout.glyphs.front();
  // Centre the letter's ink, not its line box.
  const int x = static_cast<int>(std::lround(size * 0.5f - (g.x0 + g.x1) * 0.5f));
  const int y = static_cast<int>(std::lround(size * 0.5f - (g.y0 + g.y1) * 0.5f));
  const int o = std::max(1, size / 96);
  for (int dy = -o; dy <= o; dy += o)
    for (int dx = -o; dx <= o; dx += o)
      if (dx || dy) hw::text::DrawLayout(layout, atlas, img, x + dx, y + dy, kOutline);
  hw::text::DrawLayout(layout, atlas, img, x, y, kGold);
  std::string error;
  if (!hw::WritePng(path.string(), img, &error)) {
    std::fprintf(stderr, "make_web_icons: %s: %s\n", path.string().c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_web_icons OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  hw::text::FontLibrary fonts;
  hw::text::GlyphAtlas atlas{1024};
  hw::text::TextShaper shaper{fonts, atlas};
  struct Icon {
    const char* name;
    int size;
    float mark;
  };
  // A launcher shows a plain icon whole; a maskable one may lose everything
  // outside its middle 80 %.
  for (Icon icon :
       {Icon{"icon-192.png", 192, 0.84f}, Icon{"icon-512.png", 512, 0.84f}, Icon{"icon-maskable-512.png", 512, 0.66f},
        Icon{"apple-touch-icon.png", 180, 0.8f}, Icon{"favicon-32.png", 32, 0.94f}}) {
    if (!DrawIcon(shaper, atlas, icon.size, icon.mark, out / icon.name)) return 1;
  }
  return 0;
}
