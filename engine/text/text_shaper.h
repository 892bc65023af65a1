#pragma once
// Lays out a UTF-8 text: FriBidi splits each paragraph into embedding levels,
// each run of one level, script and font is shaped by HarfBuzz (Arabic joins
// and runs right to left), lines are broken at spaces to the wrap width, and
// the runs of each line are placed in visual order.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

struct hb_buffer_t;

namespace hw::text {

class TextShaper {
 public:
  TextShaper(FontLibrary& fonts, GlyphAtlas& atlas);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // Lays out into `out`, reusing its storage.
  void Layout(std::string_view utf8, const TextStyle& style, TextLayout& out);

  // The layout of a text and style from a small cache: a repeated request
  // allocates nothing (it is laid out again once after a font arrived). The
  // reference stays valid until the next Cached call.
  const TextLayout& Cached(std::string_view utf8, const TextStyle& style);
  void SetCacheCapacity(size_t entries);
  size_t CacheSize() const { return cache_.size(); }
  uint64_t CacheMisses() const { return misses_; }

 private:
  struct Shaped {
    uint32_t glyphId;
    int fontId;
    int cluster;  // code point index in the paragraph
    float advance, xOffset, yOffset;  // pixels
  };
  struct Run {
    int start, end;  // code points [start, end)
    int level;
    int firstGlyph, glyphCount;
  };
  struct Piece {
    int run, from, to, level;
  };
  struct CacheEntry {
    std::string text;
    TextStyle style;
    TextLayout layout;
    uint64_t lastUse = 0;
    uint64_t hash = 0;
    uint64_t fontGeneration = 0;
  };

  void LayoutParagraph(const uint32_t* cps, int n, int clusterBase, const TextStyle& style, TextLayout& out,
                       bool first);
  void BreakLines(int n, float maxWidth, const uint32_t* cps);

  FontLibrary& fonts_;
  GlyphAtlas& atlas_;
  hb_buffer_t* buffer_ = nullptr;

  // Scratch, reused between calls.
  std::vector<uint32_t> cps_;
  std::vector<uint32_t> types_, brackets_;
  std::vector<signed char> levels_;  // FriBidiLevel
  std::vector<int> scripts_;
  std::vector<const Font*> charFonts_;
  std::vector<Shaped> shaped_;
  std::vector<Run> runs_;
  std::vector<float> cpAdvance_;
  std::vector<std::pair<int, int>> lines_;  // [start, contentEnd)
  std::vector<Piece> pieces_;
  struct Pending {
    float x;
    int line;
    Shaped s;
  };
  std::vector<Pending> pending_;
  std::vector<uint8_t> lineRtl_;

  std::vector<CacheEntry> cache_;
  std::unordered_map<uint64_t, size_t> cacheIndex_;
  size_t cacheCapacity_ = 128;
  uint64_t useClock_ = 0;
  uint64_t misses_ = 0;
};

}  // namespace hw::text
