/*
 * Renders glyphs with FreeType on demand and packs them into square pages, in rows called shelves.
 * Glyph looks up a combined key; on a miss it renders, asks Place for a spot, copies the pixels
 * and marks the page dirty. Empty and failed glyphs are cached too, with page -1, so they are not
 * tried again. pages_ and shelves_ grow together and share their index.
 */
#include "engine/text/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/text/font_library.h"

namespace hw::text {
namespace {

constexpr int kPadding = 1;  // empty texels around each glyph against bleeding when filtered

// Font id in the top 16 bits, pixel size in the next 16, glyph id in the low 32: font 1, size 24,
// glyph 5 gives 0x0001001800000005.
uint64_t Key(int fontId, uint32_t glyphId, int pixelSize) {
  return (static_cast<uint64_t>(static_cast<uint16_t>(fontId)) << 48) |
         (static_cast<uint64_t>(static_cast<uint16_t>(pixelSize)) << 32) | glyphId;
}

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(std::max(64, pageSize)) {}

// Takes the first fit, page by page; w and h include the padding. A shelf's height is fixed by its
// first glyph. On a 512 page, a shelf with nextX 500 still takes a width of 12 but not 13.
bool GlyphAtlas::Place(int w, int h, int* page, int* x, int* y) {
  if (w > pageSize_ || h > pageSize_) return false;
  for (size_t p = 0; p < pages_.size(); ++p) {
    auto& shelves = shelves_[p];
    for (Shelf& s : shelves) {
      if (h <= s.height && s.nextX + w <= pageSize_) {
        *page = static_cast<int>(p), *x = s.nextX, *y = s.y;
        s.nextX += w;
        return true;
      }
    }
    const int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
    if (top + h <= pageSize_) {
      shelves.push_back({top, h, w});
      *page = static_cast<int>(p), *x = 0, *y = top;
      return true;
    }
  }
  AtlasPage fresh;
  fresh.width = fresh.height = pageSize_;
  fresh.pixels.assign(static_cast<size_t>(pageSize_) * static_cast<size_t>(pageSize_), 0);
  pages_.push_back(std::move(fresh));
  shelves_.push_back({Shelf{0, h, w}});
  *page = static_cast<int>(pages_.size() - 1), *x = 0, *y = 0;
  return true;
}

const AtlasGlyph& GlyphAtlas::Glyph(FontLibrary& fonts, int fontId, uint32_t glyphId, int pixelSize) {
  const uint64_t key = Key(fontId, glyphId, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  AtlasGlyph g;
  const Font* font = fonts.ById(fontId);
  ++rasterised_;
  // The face is shared by all sizes, so the size is set before each load.
  if (font && FT_Set_Pixel_Sizes(font->face, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
      FT_Load_Glyph(font->face, glyphId, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    const FT_GlyphSlot slot = font->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      int page = -1, px = 0, py = 0;
      if (Place(g.width + 2 * kPadding, g.height + 2 * kPadding, &page, &px, &py)) {
        g.page = page, g.x = px + kPadding, g.y = py + kPadding;
        AtlasPage& dst = pages_[static_cast<size_t>(page)];
        for (int row = 0; row < g.height; ++row) {
          // Rows in the bitmap are pitch bytes apart, which can be more than the width.
          const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
          std::memcpy(&dst.pixels[static_cast<size_t>(g.y + row) * static_cast<size_t>(dst.width) + static_cast<size_t>(g.x)], src,
                      static_cast<size_t>(g.width));
        }
        dst.dirty = true;
      } else {
        Log::Warning("[Text] Glyph of " + std::to_string(g.width) + "x" + std::to_string(g.height) +
                     " px does not fit an atlas page of " + std::to_string(pageSize_));
      }
    }
  }
  // References into an unordered_map survive later insertions, so the result stays valid as the
  // atlas grows.
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace hw::text
