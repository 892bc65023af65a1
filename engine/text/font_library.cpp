/*
 * Finds, opens and owns the fonts for text, each one in FreeType and in HarfBuzz. Get and
 * ForCodepoint go through a table of slots by family and weight; the first request for a slot
 * loads its file and stores an index into fonts_ or a failure mark. Code points those fonts lack
 * go on to CompleteFor, which searches the complete fonts and may call the fetch callback.
 * CompleteFontArrived takes in the fetched file and raises the generation number that cached
 * layouts are compared with.
 */
#include "engine/text/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace hw::text {
namespace {

// Where Debian's fonts-noto-core puts its files (a build may pack its own).
#ifdef HW_DEFAULT_FONT_DIR
constexpr const char* kSystemNotoDir = HW_DEFAULT_FONT_DIR;
#else
constexpr const char* kSystemNotoDir = "/usr/share/fonts/truetype/noto";
#endif

}  // namespace

const char* FontLibrary::FileName(FontFamily family, bool bold) {
  if (family == FontFamily::Arabic) return bold ? "NotoSansArabic-Bold.ttf" : "NotoSansArabic-Regular.ttf";
  if (family == FontFamily::Symbols) return "NotoSansMath-Regular.ttf";  // one weight only
  return bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf";
}

bool Font::HasGlyph(uint32_t codepoint) const {
  // Glyph 0 is the missing-glyph box of a font, so a lookup that yields 0 counts as not found.
  hb_codepoint_t g = 0;
  return hbFont && hb_font_get_nominal_glyph(hbFont, codepoint, &g) && g != 0;
}

FontLibrary::FontLibrary() {
  if (FT_Init_FreeType(&ft_) != 0) {
    ft_ = nullptr;
    Log::Error("[Text] FreeType failed to start; no text will be drawn");
  }
}

FontLibrary::~FontLibrary() {
  for (auto& f : fonts_) {
    if (f->hbFont) hb_font_destroy(f->hbFont);
    if (f->face) FT_Done_Face(f->face);
  }
  // Goes last: FT_Done_FreeType also frees faces that are still open, so closing a face after it
  // would touch freed memory.
  if (ft_) FT_Done_FreeType(ft_);
}

void FontLibrary::SetFontDirectory(std::filesystem::path dir) {
  dir_ = std::move(dir);
  // Fonts that failed before may be found in the new folder.
  for (auto& family : slots_) {
    for (int& s : family) {
      if (s == -1) s = -2;
    }
  }
}

std::filesystem::path FontLibrary::FontDirectory() const {
  if (!dir_.empty()) return dir_;
  if (const char* env = std::getenv("HOOPWING_FONT_DIR"); env && *env) return env;
  return kSystemNotoDir;
}

const Font* FontLibrary::Get(FontFamily family, bool bold) {
  int& slot = slots_[static_cast<int>(family)][bold ? 1 : 0];
  if (slot == -2) {
    const Font* f = Load(family, bold);
    // A failure is kept as -1, so the file is not tried and the error not logged again until
    // SetFontDirectory resets the slot.
    slot = f ? f->id : -1;
  }
  return slot >= 0 ? fonts_[static_cast<size_t>(slot)].get() : nullptr;
}

const Font* FontLibrary::Load(FontFamily family, bool bold) {
  return LoadFile(FontDirectory() / FileName(family, bold));
}

const Font* FontLibrary::LoadFile(const std::filesystem::path& path) {
  if (!ft_) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(ft_, path.c_str(), 0, &face) != 0) {
    Log::Error("[Text] Cannot load font " + path.string() +
               " (set HOOPWING_FONT_DIR to the folder holding the Noto fonts)");
    return nullptr;
  }
  auto font = std::make_unique<Font>();
  // The id is the index push_back gives the font below; ById and both slot tables rely on the two
  // being equal.
  font->id = static_cast<int>(fonts_.size());
  font->path = path;
  font->face = face;
  // HarfBuzz reads the file itself, so FreeType's size changes for
  // rasterising never touch shaping.
  hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
  hb_face_t* hbFace = hb_face_create(blob, 0);
  font->hbFont = hb_font_create(hbFace);
  // The HarfBuzz font keeps its own reference to the face, and the face to the blob, so the local
  // ones can be released here.
  hb_face_destroy(hbFace);
  hb_blob_destroy(blob);
  font->unitsPerEm = face->units_per_EM > 0 ? static_cast<float>(face->units_per_EM) : 1000.0f;
  // Shape in font units and scale ourselves, so one shaping serves every size.
  hb_font_set_scale(font->hbFont, face->units_per_EM, face->units_per_EM);
  font->ascender = face->ascender;
  font->descender = face->descender;
  // The descender is negative: height 1300, ascender 950 and descender -250 give a gap of 1300 -
  // 1200 = 100.
  font->lineGap = static_cast<float>(face->height - (face->ascender - face->descender));
  // The vector holds unique_ptrs, so Font pointers handed out earlier stay good when it grows.
  fonts_.push_back(std::move(font));
  return fonts_.back().get();
}

const Font* FontLibrary::ForCodepoint(FontFamily preferred, bool bold, uint32_t codepoint) {
  const Font* first = Get(preferred, bold);
  if (first && first->HasGlyph(codepoint)) return first;
  for (int f = 0; f < kFamilyCount; ++f) {
    if (f == static_cast<int>(preferred)) continue;
    const Font* other = Get(static_cast<FontFamily>(f), bold);
    if (other && other->HasGlyph(codepoint)) return other;
  }
  if (const Font* complete = CompleteFor(preferred, bold, codepoint)) return complete;
  return first ? first : Get(preferred == FontFamily::Sans ? FontFamily::Arabic : FontFamily::Sans, bold);
}

// A code point none of the packed fonts has: a complete font that has it, else
// the preferred family's complete font is asked for (once).
const Font* FontLibrary::CompleteFor(FontFamily preferred, bool bold, uint32_t codepoint) {
  // Controls, spaces and joiners draw nothing: no reason to fetch a font.
  if (codepoint < 0x20 || (codepoint >= 0x7f && codepoint < 0xa0) || codepoint == 0x200c || codepoint == 0x200d)
    return nullptr;
  for (int f = 0; f < kFamilyCount; ++f) {
    const int slot = complete_[f][bold ? 1 : 0];
    if (slot >= 0 && fonts_[static_cast<size_t>(slot)]->HasGlyph(codepoint))
      return fonts_[static_cast<size_t>(slot)].get();
  }
  int& wanted = complete_[static_cast<int>(preferred)][bold ? 1 : 0];
  if (wanted == -2 && fetch_) {
    // Marked before the call, because fetch_ may call CompleteFontArrived at once and the index
    // stored there must not be overwritten.
    wanted = -3;
    fetch_(preferred, bold, FileName(preferred, bold));
  }
  return nullptr;
}

void FontLibrary::SetCompleteFontFetch(CompleteFontFetch fetch) { fetch_ = std::move(fetch); }

bool FontLibrary::CompleteFontArrived(FontFamily family, bool bold, const std::filesystem::path& path) {
  int& slot = complete_[static_cast<int>(family)][bold ? 1 : 0];
  if (slot >= 0) return true;
  const Font* f = LoadFile(path);
  // After a failure CompleteFor does not ask for this font again, but a later call here with a
  // readable file still fills the slot.
  slot = f ? f->id : -1;
  if (f) ++generation_;
  return f != nullptr;
}

const Font* FontLibrary::ById(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= fonts_.size()) return nullptr;
  return fonts_[static_cast<size_t>(id)].get();
}

}  // namespace hw::text
