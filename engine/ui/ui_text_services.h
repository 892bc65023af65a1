#pragma once
// The fonts, glyph atlas and shaper all text labels share (one per process:
// glyphs rasterised once serve every label and every world).
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_shaper.h"

namespace hw {

struct UiTextServices {
  text::FontLibrary fonts;
  text::GlyphAtlas atlas{1024};
  text::TextShaper shaper{fonts, atlas};

  static UiTextServices& Get();
};

}  // namespace hw
