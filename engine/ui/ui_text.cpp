#include "engine/ui/ui_text.h"

#include <algorithm>
#include <cmath>

#include "engine/l10n/localization.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_text_services.h"

namespace hw {

namespace {
std::size_t g_liveTexts = 0;
}  // namespace

Text::Text() {
  raycastTarget = false;
  // A text listens for language changes while shown: room for every text there is
  // is made as texts are built, so one first shown in play allocates nothing.
  auto& changed = l10n::Localization::Global().LanguageChanged;
  // Counts this label first, then adds the listeners already present: 3 listeners and a fifth
  // label reserve room for 8. Labels that are already subscribed count twice, so the sum errs on
  // the large side.
  changed.Reserve(changed.Count() + ++g_liveTexts);
}

Text::~Text() { --g_liveTexts; }

void Text::OnEnable() {
  Graphic::OnEnable();
  if (wordId >= 0) {
    Subscribe();
    RefreshLocalizedText();
  }
}

void Text::OnDisable() {
  Graphic::OnDisable();
  Unsubscribe();
}

void Text::Subscribe() {
  // The flag keeps Add and Remove paired, so SetWordId on a label that is already listening adds
  // no second listener.
  if (subscribed_) return;
  l10n::Localization::Global().LanguageChanged.Add(this, &Text::RefreshLocalizedText);
  subscribed_ = true;
}

void Text::Unsubscribe() {
  if (!subscribed_) return;
  l10n::Localization::Global().LanguageChanged.Remove(this, &Text::RefreshLocalizedText);
  subscribed_ = false;
}

void Text::SetWordId(int id) {
  // Any negative id is stored as -1. Unbinding leaves the last word's text in place.
  wordId = id < 0 ? -1 : id;
  if (wordId < 0) {
    Unsubscribe();
    return;
  }
  if (isActiveAndEnabled()) Subscribe();
  RefreshLocalizedText();
}

void Text::RefreshLocalizedText() {
  if (wordId < 0) return;
  std::string_view t = l10n::Localization::Global().Text(wordId);
  if (t != text) text.assign(t.data(), t.size());
}

text::TextStyle Text::CurrentStyle(float scale, const UiRect& r, float sizeFactor) const {
  text::TextStyle s;
  s.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale * sizeFactor)));
  s.bold = bold;
  s.maxWidth = wrap ? std::max(r.width * scale, 1.0f) : 0.0f;
  s.boxHeight = std::max(r.height * scale, 0.0f);
  int a = static_cast<int>(alignment);
  int row = a < 9 ? a / 3 : a - 9;
  s.vAlign = row == 0 ? text::VAlign::Top : row == 1 ? text::VAlign::Middle : text::VAlign::Bottom;
  if (a >= 9) s.hAlign = text::HAlign::Natural;
  else s.hAlign = a % 3 == 0 ? text::HAlign::Left : a % 3 == 1 ? text::HAlign::Center : text::HAlign::Right;
  s.lineSpacing = lineSpacing;
  s.direction = direction;
  return s;
}

bool Text::Fits(const text::TextLayout& l, float roomWidth, float roomHeight, int lines) {
  // Half a pixel of slack for rounding.
  if (roomWidth > 0 && l.width > roomWidth + 0.5f) return false;
  if (l.height > roomHeight + 0.5f) return false;
  return l.LineCount() <= lines;
}

const text::TextLayout& Text::Layout() {
  RectTransformUI* rt = rectTransform();
  UiRect r = rt ? rt->rect() : UiRect{};
  Canvas* c = rt ? rt->canvas() : nullptr;
  float scale = c ? c->ScaleFactor() : 1.0f;
  text::TextStyle style = CurrentStyle(scale, r, sizeFactor_);
  UiTextServices& services = UiTextServices::Get();
  // Again when a font arrived: the text may have waited for its glyphs.
  if (!laidOnce_ || style != laidStyle_ || laidText_ != text || laidFonts_ != services.fonts.Generation()) {
    laidFactor_ = sizeFactor_;
    int lines = 0;
    float roomHeight = r.height * scale;
    if (laidFactor_ > 1.0f) {
      // The lines the designed size breaks the text into, and its height where that
      // is more than the rectangle's.
      services.shaper.Layout(text, CurrentStyle(scale, r, 1.0f), layout_);
      lines = layout_.LineCount();
      roomHeight = std::max(roomHeight, layout_.height);
    }
    services.shaper.Layout(text, style, layout_);
    // A bigger text size steps down until the text is no wider than its rectangle
    // and keeps the lines it has at the designed size.
    while (laidFactor_ > 1.0f && !Fits(layout_, r.width * scale, roomHeight, lines)) {
      laidFactor_ = std::max(1.0f, laidFactor_ - 0.125f);
      services.shaper.Layout(text, CurrentStyle(scale, r, laidFactor_), layout_);
    }
    laidText_ = text;
    laidStyle_ = style;
    laidFonts_ = services.fonts.Generation();
    laidOnce_ = true;
    ++layoutCount_;
  }
  pixelScale_ = scale;
  return layout_;
}

void Text::PopulateMesh(UiMesh& mesh) {
  if (text.empty()) return;
  const text::TextLayout& l = Layout();
  RectTransformUI* rt = rectTransform();
  UiRect r = rt ? rt->rect() : UiRect{};
  float s = pixelScale_ > 0 ? pixelScale_ : 1.0f;
  // Without wrapping the layout is as wide as its text: place it in the rectangle here.
  float free = r.width * s - l.boxWidth;
  float f = 0.0f;
  int a = static_cast<int>(alignment);
  if (a >= 9) f = l.rightToLeft ? 1.0f : 0.0f;
  else f = (a % 3) * 0.5f;
  float ox = free > 0 || !wrap ? free * f : 0.0f;
  for (const text::GlyphQuad& g : l.glyphs) {
    float x0 = r.x + (g.x0 + ox) / s, x1 = r.x + (g.x1 + ox) / s;
    float yTop = r.yMax() - g.y0 / s, yBot = r.yMax() - g.y1 / s;
    float u0 = g.u0, u1 = g.u1, v0 = g.v0, v1 = g.v1;
    if (clip) {
      if (x1 <= r.x || x0 >= r.xMax() || yBot >= r.yMax() || yTop <= r.y) continue;
      // The part inside, its texture coordinates cut to match.
      auto cut = [](float& a, float& b, float& ta, float& tb, float lo, float hi) {
        const float a0 = a, span = b - a;
        if (span <= 0.0f) return;
        const float na = std::max(a, lo), nb = std::min(b, hi);
        const float ua = ta + (tb - ta) * (na - a0) / span, ub = ta + (tb - ta) * (nb - a0) / span;
        a = na, b = nb, ta = ua, tb = ub;
      };
      cut(x0, x1, u0, u1, r.x, r.xMax());
      cut(yBot, yTop, v1, v0, r.y, r.yMax());
    }
    UiVertex bl{{x0, yBot}, {u0, v1}, color, g.page};
    UiVertex tl{{x0, yTop}, {u0, v0}, color, g.page};
    UiVertex tr{{x1, yTop}, {u1, v0}, color, g.page};
    UiVertex br{{x1, yBot}, {u1, v1}, color, g.page};
    mesh.AddQuad(bl, tl, tr, br);
  }
}

}  // namespace hw
