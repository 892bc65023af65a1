#pragma once
// Rasterised glyphs packed into 8-bit coverage pages. A glyph is rasterised
// once per (font, glyph, pixel size); a page that fills up is followed by a new
// one. Pages are plain pixels with a dirty flag: the renderer uploads a dirty
// page and clears the flag.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace hw::text {

class FontLibrary;

struct AtlasPage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height coverage, row 0 at the top
  bool dirty = false;
};

struct AtlasGlyph {
  int page = -1;      // -1: nothing to draw (a space, or too big for a page)
  int x = 0, y = 0;   // top-left texel in the page
  int width = 0, height = 0;
  int bearingX = 0;   // left edge from the pen position, pixels
  int bearingY = 0;   // top edge above the baseline, pixels
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int pageSize = 512);

  // The glyph's place in the atlas, rasterising it on first use.
  const AtlasGlyph& Glyph(FontLibrary& fonts, int fontId, uint32_t glyphId, int pixelSize);

  const std::vector<AtlasPage>& Pages() const { return pages_; }
  void ClearDirty(int page) { pages_[static_cast<size_t>(page)].dirty = false; }
  int PageSize() const { return pageSize_; }
  size_t GlyphCount() const { return glyphs_.size(); }
  // Glyphs rasterised so far (a cache hit does not count).
  uint64_t RasterisedCount() const { return rasterised_; }

 private:
  struct Shelf {
    int y = 0, height = 0, nextX = 0;
  };
  bool Place(int w, int h, int* page, int* x, int* y);

  int pageSize_;
  std::vector<AtlasPage> pages_;
  std::vector<std::vector<Shelf>> shelves_;  // per page
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  uint64_t rasterised_ = 0;
};

}  // namespace hw::text
