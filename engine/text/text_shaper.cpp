/*
 * Turns UTF-8 text into placed glyph quads, with FriBidi for direction and HarfBuzz for shaping.
 * Layout decodes the text and passes each paragraph to LayoutParagraph, which shapes it in runs,
 * lets BreakLines choose the line ranges and appends glyphs in visual order to pending_. Only then
 * is the widest line known, so Layout aligns the glyphs and looks up their atlas places in a
 * second pass. Cached keeps recent results of Layout. The working arrays are members reused
 * between calls, so a shaper handles one text at a time.
 */
#include "engine/text/text_shaper.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/text/utf8.h"

namespace hw::text {
namespace {

bool IsBreakSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0x200B; }

bool IsRealScript(hb_script_t s) {
  return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

uint64_t HashStyle(const TextStyle& s) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  auto bits = [](float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  mix(static_cast<uint64_t>(s.pixelSize));
  mix(s.bold);
  mix(bits(s.maxWidth));
  mix(bits(s.boxHeight));
  mix(static_cast<uint64_t>(s.hAlign));
  mix(static_cast<uint64_t>(s.vAlign));
  mix(bits(s.lineSpacing));
  mix(static_cast<uint64_t>(s.direction));
  return h;
}

}  // namespace

TextShaper::TextShaper(FontLibrary& fonts, GlyphAtlas& atlas) : fonts_(fonts), atlas_(atlas) {
  buffer_ = hb_buffer_create();
}

TextShaper::~TextShaper() { hb_buffer_destroy(buffer_); }

void TextShaper::Layout(std::string_view utf8, const TextStyle& style, TextLayout& out) {
  out.Clear();
  pending_.clear();
  lineRtl_.clear();
  const int px = std::max(1, style.pixelSize);
  // One font sets the line metrics for the whole text, so glyphs from a fallback font do not
  // change the line height.
  const Font* metricsFont = fonts_.Get(FontFamily::Sans, style.bold);
  if (!metricsFont) metricsFont = fonts_.Get(FontFamily::Arabic, style.bold);
  if (!metricsFont) return;  // the font library has logged why
  const float scale = static_cast<float>(px) / metricsFont->unitsPerEm;
  const float ascender = metricsFont->ascender * scale;
  const float descender = metricsFont->descender * scale;
  const float naturalLine = (metricsFont->ascender - metricsFont->descender + metricsFont->lineGap) * scale;
  const float lineHeight = naturalLine * (style.lineSpacing > 0 ? style.lineSpacing : 1.0f);

  DecodeUtf8(utf8, cps_);
  if (cps_.empty()) return;
  const int total = static_cast<int>(cps_.size());
  int start = 0;
  // Running to i == total closes the last paragraph without a newline. A text that ends in a
  // newline gets one more, empty line: a letter and a newline give paragraphs of length 1 and 0.
  for (int i = 0; i <= total; ++i) {
    if (i == total || cps_[static_cast<size_t>(i)] == '\n') {
      int end = i;
      if (end > start && cps_[static_cast<size_t>(end - 1)] == '\r') --end;
      LayoutParagraph(cps_.data() + start, end - start, start, style, out, start == 0);
      start = i + 1;
    }
  }

  const int lines = out.LineCount();
  out.width = lines ? *std::max_element(out.lineWidths.begin(), out.lineWidths.end()) : 0.0f;
  // Line spacing counts only between baselines: three lines with line height 30, ascender 24 and
  // descender -6 are 2 * 30 + 30 = 90 high.
  out.height = lines ? static_cast<float>(lines - 1) * lineHeight + (ascender - descender) : 0.0f;
  out.boxWidth = style.maxWidth > 0 ? style.maxWidth : out.width;
  out.boxHeight = style.boxHeight > 0 ? style.boxHeight : out.height;
  float top = 0;
  if (style.vAlign == VAlign::Middle) top = (out.boxHeight - out.height) * 0.5f;
  if (style.vAlign == VAlign::Bottom) top = out.boxHeight - out.height;

  out.glyphs.reserve(pending_.size());
  const float pageSize = static_cast<float>(atlas_.PageSize());
  for (const Pending& p : pending_) {
    const AtlasGlyph& g = atlas_.Glyph(fonts_, p.s.fontId, p.s.glyphId, px);
    if (g.page < 0) continue;
    HAlign align = style.hAlign;
    if (align == HAlign::Natural) align = lineRtl_[static_cast<size_t>(p.line)] ? HAlign::Right : HAlign::Left;
    const float lineW = out.lineWidths[static_cast<size_t>(p.line)];
    float offset = 0;
    if (align == HAlign::Center) offset = (out.boxWidth - lineW) * 0.5f;
    if (align == HAlign::Right) offset = out.boxWidth - lineW;
    const float baseline = top + ascender + static_cast<float>(p.line) * lineHeight;
    GlyphQuad q;
    q.x0 = std::round(offset + p.x + p.s.xOffset) + static_cast<float>(g.bearingX);
    q.y0 = std::round(baseline - p.s.yOffset) - static_cast<float>(g.bearingY);
    q.x1 = q.x0 + static_cast<float>(g.width);
    q.y1 = q.y0 + static_cast<float>(g.height);
    q.u0 = static_cast<float>(g.x) / pageSize;
    q.v0 = static_cast<float>(g.y) / pageSize;
    q.u1 = static_cast<float>(g.x + g.width) / pageSize;
    q.v1 = static_cast<float>(g.y + g.height) / pageSize;
    q.page = g.page;
    q.fontId = p.s.fontId;
    q.glyphId = p.s.glyphId;
    q.cluster = p.s.cluster;
    q.line = p.line;
    out.glyphs.push_back(q);
  }
}

void TextShaper::LayoutParagraph(const uint32_t* cps, int n, int clusterBase, const TextStyle& style,
                                 TextLayout& out, bool first) {
  const float px = static_cast<float>(std::max(1, style.pixelSize));
  FriBidiParType base = style.direction == Direction::LeftToRight   ? FRIBIDI_PAR_LTR
                        : style.direction == Direction::RightToLeft ? FRIBIDI_PAR_RTL
                                                                    : FRIBIDI_PAR_ON;
  // An empty paragraph still adds to both lists, because Layout looks up lineRtl_ and lineWidths
  // with the same line number.
  if (n == 0) {
    out.lineWidths.push_back(0);
    lineRtl_.push_back(base == FRIBIDI_PAR_RTL);
    if (first) out.rightToLeft = base == FRIBIDI_PAR_RTL;
    return;
  }
  const auto un = static_cast<size_t>(n);
  types_.resize(un);
  brackets_.resize(un);
  levels_.resize(un);
  fribidi_get_bidi_types(cps, n, types_.data());
  fribidi_get_bracket_types(cps, n, types_.data(), brackets_.data());
  // base goes in as the wanted direction and comes back as the resolved one. A result of 0 means
  // failure, and the paragraph is then laid out left to right.
  if (fribidi_get_par_embedding_levels_ex(types_.data(), brackets_.data(), n, &base, levels_.data()) == 0) {
    std::fill(levels_.begin(), levels_.end(), 0);
    base = FRIBIDI_PAR_LTR;
  }
  const bool rtl = FRIBIDI_IS_RTL(base);
  if (first) out.rightToLeft = rtl;

  // Scripts: neutral characters take the script around them, so a space
  // inside Arabic stays in the Arabic run and keeps its shaping context.
  hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
  scripts_.resize(un);
  hb_script_t last = HB_SCRIPT_INVALID;
  for (size_t i = 0; i < un; ++i) {
    hb_script_t s = hb_unicode_script(ufuncs, cps[i]);
    if (IsRealScript(s)) last = s;
    scripts_[i] = IsRealScript(s) ? static_cast<int>(s) : -1;
  }
  // Neutrals at the start have no script before them to copy, so last goes back to the first real
  // script in the paragraph; the loop below then carries each script forward.
  for (size_t i = 0; i < un; ++i) {
    if (scripts_[i] >= 0) {
      last = static_cast<hb_script_t>(scripts_[i]);
      break;
    }
  }
  if (!IsRealScript(last)) last = HB_SCRIPT_LATIN;
  for (size_t i = 0; i < un; ++i) {
    if (scripts_[i] < 0) scripts_[i] = static_cast<int>(last);
    else last = static_cast<hb_script_t>(scripts_[i]);
  }

  charFonts_.resize(un);
  for (size_t i = 0; i < un; ++i) {
    const auto script = static_cast<hb_script_t>(scripts_[i]);
    const FontFamily family = script == HB_SCRIPT_ARABIC ? FontFamily::Arabic : FontFamily::Sans;
    const bool neutral = !IsRealScript(hb_unicode_script(ufuncs, cps[i]));
    // A space or digit stays in the font of the character before it when that font has the glyph.
    // A space between two Arabic words therefore does not split their run.
    if (neutral && i > 0 && charFonts_[i - 1] && charFonts_[i - 1]->HasGlyph(cps[i])) {
      charFonts_[i] = charFonts_[i - 1];
    } else {
      charFonts_[i] = fonts_.ForCodepoint(family, style.bold, cps[i]);
    }
  }

  // Runs of one level, script and font, each shaped with the whole paragraph
  // as context.
  shaped_.clear();
  runs_.clear();
  cpAdvance_.assign(un, 0.0f);
  int runStart = 0;
  for (int i = 1; i <= n; ++i) {
    const auto ui = static_cast<size_t>(i), us = static_cast<size_t>(runStart);
    if (i < n && levels_[ui] == levels_[us] && scripts_[ui] == scripts_[us] && charFonts_[ui] == charFonts_[us]) continue;
    Run run{runStart, i, levels_[us], static_cast<int>(shaped_.size()), 0};
    const Font* font = charFonts_[us];
    if (font) {
      hb_buffer_clear_contents(buffer_);
      // Only runStart to i is shaped, but HarfBuzz sees the text on both sides, so Arabic letters
      // can take joined forms at a run's edge. Clusters come back as indices into the whole
      // paragraph.
      hb_buffer_add_utf32(buffer_, cps, n, static_cast<unsigned>(runStart), i - runStart);
      hb_buffer_set_direction(buffer_, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_set_script(buffer_, static_cast<hb_script_t>(scripts_[us]));
      hb_buffer_guess_segment_properties(buffer_);
      hb_shape(font->hbFont, buffer_, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
      const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
      const float scale = px / font->unitsPerEm;
      for (unsigned g = 0; g < count; ++g) {
        Shaped s{info[g].codepoint, font->id, static_cast<int>(info[g].cluster),
                 static_cast<float>(pos[g].x_advance) * scale, static_cast<float>(pos[g].x_offset) * scale,
                 static_cast<float>(pos[g].y_offset) * scale};
        // A ligature's whole advance lands on the one code point its cluster names and the others
        // keep 0, which BreakLines takes as no place to cut.
        cpAdvance_[static_cast<size_t>(s.cluster)] += s.advance;
        shaped_.push_back(s);
      }
      run.glyphCount = static_cast<int>(count);
    }
    runs_.push_back(run);
    runStart = i;
  }

  BreakLines(n, style.maxWidth, cps);

  for (const auto& [ls, le] : lines_) {
    pieces_.clear();
    // minOdd stays 127 when no piece has an odd level, and the reversing loop below then does not
    // run.
    int maxLevel = 0, minOdd = 127;
    for (size_t r = 0; r < runs_.size(); ++r) {
      const int from = std::max(runs_[r].start, ls), to = std::min(runs_[r].end, le);
      if (from >= to) continue;
      pieces_.push_back({static_cast<int>(r), from, to, runs_[r].level});
      maxLevel = std::max(maxLevel, runs_[r].level);
      if (runs_[r].level & 1) minOdd = std::min(minOdd, runs_[r].level);
    }
    // Reverse every sequence at or above each level, highest first.
    for (int lev = maxLevel; lev >= minOdd && lev > 0; --lev) {
      // Levels 1, 2, 1 (a number inside Arabic) give maxLevel 2 and minOdd 1: level 2 turns the
      // middle piece alone, level 1 all three, so the last piece is drawn leftmost. Glyphs inside
      // a piece need no turning, as HarfBuzz returns right-to-left runs in visual order.
      for (size_t a = 0; a < pieces_.size();) {
        if (pieces_[a].level < lev) {
          ++a;
          continue;
        }
        size_t b = a;
        while (b < pieces_.size() && pieces_[b].level >= lev) ++b;
        std::reverse(pieces_.begin() + static_cast<std::ptrdiff_t>(a), pieces_.begin() + static_cast<std::ptrdiff_t>(b));
        a = b;
      }
    }
    const int line = out.LineCount();
    float pen = 0;
    for (const Piece& piece : pieces_) {
      const Run& run = runs_[static_cast<size_t>(piece.run)];
      for (int g = run.firstGlyph; g < run.firstGlyph + run.glyphCount; ++g) {
        Shaped s = shaped_[static_cast<size_t>(g)];
        // A run that wraps is not shaped again; each line picks the glyphs whose cluster lies in
        // its range. The range is in paragraph indices, so clusterBase is added only after this
        // test.
        if (s.cluster < piece.from || s.cluster >= piece.to) continue;
        const float advance = s.advance;
        s.cluster += clusterBase;
        pending_.push_back({pen, line, s});
        pen += advance;
      }
    }
    out.lineWidths.push_back(pen);
    lineRtl_.push_back(rtl);
  }
}

// Takes words while they fit and ends a line at contentEnd, before the spaces after its last word,
// so those add no width. With maxWidth 100, words of 60 and 50 and a space of 10 need 120, so the
// second word starts a new line.
void TextShaper::BreakLines(int n, float maxWidth, const uint32_t* cps) {
  lines_.clear();
  const bool wrap = maxWidth > 0;
  float lineW = 0, pendingSpace = 0;
  int lineStart = 0, contentEnd = 0;
  bool empty = true;
  int i = 0;
  while (i < n) {
    const int ws = i;
    float wordW = 0;
    while (i < n && !IsBreakSpace(cps[i])) wordW += cpAdvance_[static_cast<size_t>(i++)];
    const int we = i;
    float spaceW = 0;
    while (i < n && IsBreakSpace(cps[i])) spaceW += cpAdvance_[static_cast<size_t>(i++)];
    if (wrap && !empty && we > ws && lineW + pendingSpace + wordW > maxWidth) {
      lines_.push_back({lineStart, contentEnd});
      lineStart = ws, lineW = 0, pendingSpace = 0, empty = true;
    }
    if (wrap && empty && wordW > maxWidth) {
      // A word wider than the line is cut between characters.
      float w = lineW;
      for (int k = ws; k < we; ++k) {
        const float adv = cpAdvance_[static_cast<size_t>(k)];
        // adv > 0 prevents a cut inside a ligature, and k > lineStart leaves at least one code
        // point on each line. Five characters of 40 with maxWidth 100 are cut into 2, 2 and 1.
        if (adv > 0 && k > lineStart && w + adv > maxWidth) {
          lines_.push_back({lineStart, k});
          lineStart = k, w = 0;
        }
        w += adv;
      }
      lineW = w;
    } else {
      lineW += pendingSpace + wordW;
    }
    if (we > ws || empty) contentEnd = we;
    empty = false;
    pendingSpace = spaceW;
  }
  lines_.push_back({lineStart, contentEnd});
}

// The result refers to an entry of cache_ that a later call may overwrite, so use or copy it
// before calling again.
const TextLayout& TextShaper::Cached(std::string_view utf8, const TextStyle& style) {
  const uint64_t hash = std::hash<std::string_view>{}(utf8) ^ (HashStyle(style) * 0x9E3779B97F4A7C15ull);
  ++useClock_;
  if (auto it = cacheIndex_.find(hash); it != cacheIndex_.end()) {
    CacheEntry& e = cache_[it->second];
    // A layout made before a font arrived may hold missing-glyph boxes.
    if (e.style == style && e.text == utf8 && e.fontGeneration == fonts_.Generation()) {
      e.lastUse = useClock_;
      return e.layout;
    }
  }
  ++misses_;
  size_t slot = 0;
  if (auto it = cacheIndex_.find(hash); it != cacheIndex_.end()) {
    // The same text with an outdated font generation also comes here and is laid out again in its
    // own slot.
    slot = it->second;  // a hash collision: the newer text takes the slot
  } else if (cache_.size() < cacheCapacity_) {
    slot = cache_.size();
    cache_.emplace_back();
  } else {
    slot = 0;
    for (size_t i = 1; i < cache_.size(); ++i) {
      if (cache_[i].lastUse < cache_[slot].lastUse) slot = i;
    }
    // Must come before e.hash is overwritten below, or the old hash would stay in the index and
    // lead to another text's slot.
    cacheIndex_.erase(cache_[slot].hash);
  }
  CacheEntry& e = cache_[slot];
  e.text.assign(utf8);
  e.style = style;
  e.hash = hash;
  e.lastUse = useClock_;
  // Read before Layout, which may ask for a font that arrives during the call. The stored number
  // is then already old, and the next lookup lays the text out again.
  e.fontGeneration = fonts_.Generation();
  cacheIndex_[hash] = slot;
  Layout(utf8, style, e.layout);
  return e.layout;
}

void TextShaper::SetCacheCapacity(size_t entries) {
  // At least 1, because a full cache must have an entry for Cached to replace.
  cacheCapacity_ = std::max<size_t>(1, entries);
  if (cache_.size() > cacheCapacity_) {
    cache_.clear();
    cacheIndex_.clear();
  }
}

}  // namespace hw::text
