#pragma once
// A text label: shaped with HarfBuzz and ordered with FriBidi, so Arabic joins
// and runs right to left. Laid out again only when the text, the style or the
// pixel size (rectangle or canvas scale) changes; an unchanged label costs no
// allocation per frame.
//
// A label bound to a word id (wordId >= 0) shows that word in the current
// language and follows language changes.
#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace hw {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
  // Left for left-to-right paragraphs, right for right-to-left ones.
  UpperNatural, MiddleNatural, LowerNatural,
};

class Text : public Graphic {
 public:
  Text();
  ~Text() override;

  std::string text;
  int fontSize = 14;  // canvas units
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperNatural;
  bool wrap = true;
  // Glyphs are cut at the rectangle's edges (a text that may be far longer
  // than its box, such as a downloaded title, stays inside it).
  bool clip = false;
  float lineSpacing = 1.0f;
  text::Direction direction = text::Direction::Auto;
  int wordId = -1;

  void OnEnable() override;
  void OnDisable() override;

  // Binds (or, with -1, unbinds) a word id and shows its text now.
  void SetWordId(int id);
  // Reads the bound word again in the current language.
  void RefreshLocalizedText();

  void PopulateMesh(UiMesh& mesh) override;
  UiTextureRef MainTexture() const override { return {nullptr, 0}; }

  // The layout as last drawn, laid out again first when anything changed.
  const text::TextLayout& Layout();
  // How many times the label has been laid out (for checks and benchmarks).
  int LayoutCount() const { return layoutCount_; }
  float PixelScale() const { return pixelScale_; }

  // The player's text size, a factor on every label's font size (1 as designed; the
  // accessibility setting offers 1.25 and 1.5). A label whose text would no longer
  // fit at that size (a line wider than its rectangle, taller than it, or more lines
  // than at the designed size) takes the largest size in steps of 0.125 down to the
  // designed one that fits. Text already taller than its rectangle at the designed
  // size does not grow taller.
  static void SetSizeFactor(float f) { sizeFactor_ = f >= 1.0f && f <= 4.0f ? f : 1.0f; }
  static float SizeFactor() { return sizeFactor_; }
  // The factor this label was last laid out at (1 when it is the designed size).
  float LaidSizeFactor() const { return laidFactor_; }

 private:
  void Subscribe();
  void Unsubscribe();
  text::TextStyle CurrentStyle(float scale, const UiRect& r, float sizeFactor) const;
  static bool Fits(const text::TextLayout& l, float roomWidth, float roomHeight, int lines);
  static inline float sizeFactor_ = 1.0f;

  text::TextLayout layout_;
  std::string laidText_;
  text::TextStyle laidStyle_;  // as asked for (at the full size factor)
  float laidFactor_ = 1.0f;
  bool laidOnce_ = false;
  uint64_t laidFonts_ = 0;  // the font library's generation it was laid out with
  int layoutCount_ = 0;
  float pixelScale_ = 1.0f;
  bool subscribed_ = false;
};

}  // namespace hw
