#pragma once
// What a laid-out text is: positioned glyph quads with atlas coordinates, in
// pixels from the top-left of the text's box, y growing downwards.
#include <cstdint>
#include <vector>

namespace hw::text {

enum class HAlign { Left, Center, Right, Natural };  // Natural: right for right-to-left paragraphs
enum class VAlign { Top, Middle, Bottom };
enum class Direction { Auto, LeftToRight, RightToLeft };  // paragraph direction

struct TextStyle {
  int pixelSize = 24;
  bool bold = false;
  float maxWidth = 0;    // wrap to this width; 0: no wrapping
  float boxHeight = 0;   // height vertical alignment works in; 0: the text's own
  HAlign hAlign = HAlign::Natural;
  VAlign vAlign = VAlign::Top;
  float lineSpacing = 1.0f;  // times the font's line height
  Direction direction = Direction::Auto;

  bool operator==(const TextStyle&) const = default;
};

struct GlyphQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas page coordinates 0..1, v0 at the top
  int page = 0;
  int fontId = 0;
  uint32_t glyphId = 0;
  int cluster = 0;  // index of the first code point it draws, in logical order
  int line = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;  // in visual order, line by line
  std::vector<float> lineWidths;
  float width = 0;      // widest line
  float height = 0;     // all lines
  float boxWidth = 0;   // maxWidth when wrapping, else width
  float boxHeight = 0;  // style.boxHeight when given, else height
  bool rightToLeft = false;  // direction of the first paragraph
  int LineCount() const { return static_cast<int>(lineWidths.size()); }
  void Clear() {
    glyphs.clear();
    lineWidths.clear();
    width = height = boxWidth = boxHeight = 0;
    rightToLeft = false;
  }
};

}  // namespace hw::text
