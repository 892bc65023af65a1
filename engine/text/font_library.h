#pragma once
// The fonts text is drawn with: Noto Sans for Latin, Greek and Cyrillic, Noto
// Sans Arabic for Arabic, each in regular and bold. They are looked up in a
// font folder: SetFontDirectory(), else $HOOPWING_FONT_DIR, else the folder
// Debian's fonts-noto-core installs to.
//
// Cut-down fonts: a build may pack fonts holding only the glyphs of the game's
// own texts (the browser build does). Text from elsewhere (a promotion title)
// may need a glyph none of them has; then the complete font of the code point's
// preferred family is asked for once, through the fetch set with
// SetCompleteFontFetch (which may take its time: a download). Until it has
// arrived such a glyph draws as the missing-glyph box; once CompleteFontArrived
// has been told, the complete font serves those code points and Generation()
// changes, so texts laid out before are laid out again.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace hw::text {

// Symbols is only a fallback for signs the text fonts lack (such as the infinity sign).
enum class FontFamily { Sans = 0, Arabic = 1, Symbols = 2 };
inline constexpr int kFamilyCount = 3;

struct Font {
  int id = -1;  // index in the library, part of glyph cache keys
  std::filesystem::path path;
  FT_FaceRec_* face = nullptr;
  hb_font_t* hbFont = nullptr;  // scaled to font units
  float unitsPerEm = 1000.0f;
  float ascender = 0.0f;   // font units, positive up
  float descender = 0.0f;  // font units, negative
  float lineGap = 0.0f;

  bool HasGlyph(uint32_t codepoint) const;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Overrides the folder for fonts not loaded yet (empty: back to the default).
  void SetFontDirectory(std::filesystem::path dir);
  std::filesystem::path FontDirectory() const;

  // Loaded on first use; nullptr (and one error line) when the file is absent
  // or unreadable.
  const Font* Get(FontFamily family, bool bold);
  // The font to draw a codepoint with when the script prefers `family`: that
  // family if it has the glyph, else any other loaded font that has it, else
  // the preferred one (which draws its missing-glyph box).
  const Font* ForCodepoint(FontFamily preferred, bool bold, uint32_t codepoint);
  const Font* ById(int id) const;

  // The file name of a family's font in a font folder ("NotoSans-Bold.ttf").
  static const char* FileName(FontFamily family, bool bold);

  // fetch(family, bold, fileName): asked at most once per font; it calls
  // CompleteFontArrived when the file is there (or never, when it cannot be had).
  using CompleteFontFetch = std::function<void(FontFamily family, bool bold, const char* fileName)>;
  void SetCompleteFontFetch(CompleteFontFetch fetch);
  // The complete font of a family is at `path`: loaded now (false and one error
  // line when it cannot be read).
  bool CompleteFontArrived(FontFamily family, bool bold, const std::filesystem::path& path);
  // Changes whenever a font arrives that may change how a text is laid out.
  uint64_t Generation() const { return generation_; }

  FT_LibraryRec_* FreeType() const { return ft_; }

 private:
  const Font* Load(FontFamily family, bool bold);
  const Font* LoadFile(const std::filesystem::path& path);
  const Font* CompleteFor(FontFamily preferred, bool bold, uint32_t codepoint);

  FT_LibraryRec_* ft_ = nullptr;
  std::filesystem::path dir_;
  std::vector<std::unique_ptr<Font>> fonts_;
  // -2: not tried yet, -1: failed, else index into fonts_.
  int slots_[kFamilyCount][2] = {{-2, -2}, {-2, -2}, {-2, -2}};
  // Complete fonts: -2 not asked for, -3 asked for, -1 failed, else index into fonts_.
  int complete_[kFamilyCount][2] = {{-2, -2}, {-2, -2}, {-2, -2}};
  CompleteFontFetch fetch_;
  uint64_t generation_ = 0;
};

}  // namespace hw::text
