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

 private:
  void Subscribe();
  void Unsubscribe();
  text::TextStyle CurrentStyle(float scale, const UiRect& r) const;

  text::TextLayout layout_;
  std::string laidText_;
  text::TextStyle laidStyle_;
  bool laidOnce_ = false;
  uint64_t laidFonts_ = 0;  // the font library's generation it was laid out with
  int layoutCount_ = 0;
  float pixelScale_ = 1.0f;
  bool subscribed_ = false;
};

}  // namespace hw
