#pragma once
// Components that fit menu layouts to the screen they are shown on.
//
// SafeAreaFitter: on the element that holds a panel's content (its "Safe"
// object). Its anchors keep `margin` of the parent free on each side, or the
// device's safe-area inset there (a notch, rounded corners, a home bar) when that
// is wider. The insets come from CurrentDevice() in window units and are turned
// into screen pixels with the UI's pixels per window unit. Checked every frame
// (no allocation), so rotating the device or resizing the window refits at once.
//
// MirrorForRightToLeft: on the root of a panel. While the language in force
// writes right to left (Arabic), every element under the root is mirrored across
// the vertical middle of its parent: anchors, pivot and x position, so back buttons
// sit on the right and grids and lists run right to left; labels aligned to one
// side are aligned to the other; horizontal sliders fill from the right (their
// captions, being elements, change sides). Text keeps its own direction (a number
// still reads left to right). Switching the language mirrors or restores at once;
// mirroring twice gives the designed layout back exactly.
//
// PortraitLayout: on a menu column. On a screen narrower than `switchAspect`
// (width / height) the listed elements take their portrait places (anchors, pivot,
// position and size: the column itself grows tall and its content is stacked to
// fill it); on a wider screen they go back to the places the scene file gave them.
// Places are given as designed (left to right) and mirrored when the column lies
// under a mirrored MirrorForRightToLeft.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hw {

class RectTransformUI;

class SafeAreaFitter : public Component {
 public:
  float margin = 0.05f;  // of the parent's width (left, right) and height (top, bottom)

  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }
  void Fit();
  // The anchors for a screen of w x h pixels with the insets (in pixels) given:
  // anchorMin = (left, bottom), anchorMax = (1 - right, 1 - top) as fractions.
  static void AnchorsFor(float w, float h, float left, float top, float right, float bottom, float margin, Vec2& min,
                         Vec2& max);
};

class MirrorForRightToLeft : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  void Start() override {
    started_ = true;
    Apply();
  }
  // A panel shown again after a language change made while it was hidden catches up
  // (the first showing waits for Start, after every element under it woke up).
  void OnEnable() override {
    if (started_) Apply();
  }
  // Mirrors or restores the elements under this object to match the language.
  void Apply();
  bool Mirrored() const { return mirrored_; }
  // One element's layout mirrored across its parent's vertical middle.
  static void MirrorRect(RectTransformUI& r);

 private:
  void OnLanguageChanged() { Apply(); }
  void Flip();
  bool mirrored_ = false;
  bool listening_ = false;
  bool started_ = false;
};

struct PortraitPlace {
  Ref<RectTransformUI> target;
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, anchoredPosition{0, 0}, sizeDelta{100, 100};
};

class PortraitLayout : public Component {
 public:
  std::vector<PortraitPlace> places;
  float switchAspect = 0.9f;

  void Awake() override;
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }
  void Fit();
  bool Portrait() const { return portrait_; }

 private:
  void Place(bool portrait);
  std::vector<PortraitPlace> landscape_;  // the scene file's places, kept at wake-up
  bool portrait_ = false;
  bool captured_ = false;
};

// True while the language in force is written right to left.
bool LanguageIsRightToLeft();

}  // namespace hw
