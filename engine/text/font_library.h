#pragma once
// The fonts text is drawn with: Noto Sans for Latin, Greek and Cyrillic, Noto
// Sans Arabic for Arabic, each in regular and bold. They are looked up in a
// font folder: SetFontDirectory(), else $HOOPWING_FONT_DIR, else the folder
// Debian's fonts-noto-core installs to.
#include <cstdint>
#include <filesystem>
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

  FT_LibraryRec_* FreeType() const { return ft_; }

 private:
  const Font* Load(FontFamily family, bool bold);

  FT_LibraryRec_* ft_ = nullptr;
  std::filesystem::path dir_;
  std::vector<std::unique_ptr<Font>> fonts_;
  // -2: not tried yet, -1: failed, else index into fonts_.
  int slots_[kFamilyCount][2] = {{-2, -2}, {-2, -2}, {-2, -2}};
};

}  // namespace hw::text
