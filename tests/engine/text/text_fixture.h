/*
 * Gives each text test its own font library, atlas and shaper, so glyph and cache counts start
 * afresh.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_shaper.h"

namespace hw::text {

struct TextFixture : ::testing::Test {
  FontLibrary fonts;
  GlyphAtlas atlas{256};
  // Takes references to the two members above, so it stays declared after them: members are built
  // in declaration order.
  TextShaper shaper{fonts, atlas};

  TextLayout Lay(std::string_view s, TextStyle style = {}) {
    TextLayout out;
    shaper.Layout(s, style, out);
    return out;
  }
  // Glyphs sorted by logical position.
  static std::vector<GlyphQuad> Logical(const TextLayout& l) {
    std::vector<GlyphQuad> g = l.glyphs;
    std::stable_sort(g.begin(), g.end(), [](const GlyphQuad& a, const GlyphQuad& b) { return a.cluster < b.cluster; });
    return g;
  }
};

}  // namespace hw::text
