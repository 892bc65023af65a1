#pragma once
// Small menu components: tabs, the highlighted graphics-quality option, the
// button hover and click feedback, and the touch/click control hints of the
// play scenes' head-up display.
#include <vector>

#include "engine/audio_components/audio_source_component.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"

namespace hw {

struct Tab {
  Ref<GameObject> panel;
  Ref<GameObject> activeObj;
  Ref<GameObject> activeText;
};

class TabManager : public Component {
 public:
  std::vector<Tab> tabs;
  int currentIndex = -1;
  // Shows tab `index` and hides the others; an index outside the list changes nothing.
  void OpenTab(int index);
};

struct QualityOption {
  Ref<GameObject> activeObj;
  Ref<GameObject> activeText;
};

class QualityButtonVisuals : public Component {
 public:
  std::vector<QualityOption> options;
  int currentIndex = -1;
  void ShowOption(int index);
};

// Hover grows the button to hoverscalemax, leaving it returns it to hoverscale;
// a click plays click_clip while "SfxVol" is not negative.
class hover_controller1 : public Component,
                          public IPointerEnterHandler,
                          public IPointerExitHandler,
                          public IPointerClickHandler {
 public:
  AudioClipPtr hover_clip;  // not played
  AudioClipPtr click_clip;
  Ref<AudioSourceComponent> source;
  float hover_scale = 0.985f;  // not used
  float hoverscale = 1.0f;
  float hoverscalemax = 1.06f;

  void Start() override;
  void hover();
  void end_hover();
  void click();
  void clickekstra();
  void OnPointerEnter(const PointerEventData& e) override { hover(); }
  void OnPointerExit(const PointerEventData& e) override { end_hover(); }
  void OnPointerClick(const PointerEventData& e) override { click(); }

 private:
  void PlayClick(AudioSourceComponent* on);
};

// Opens and closes one panel from buttons (the settings panel, the player selector).
class PanelToggle : public Component {
 public:
  Ref<GameObject> panel;
  void Show() { if (panel) panel->SetActive(true); }
  void Hide() { if (panel) panel->SetActive(false); }
};

// Scales its element down (never up) so that it fits its parent's rectangle:
// a menu column laid out for 640 x 640 canvas units stays whole on a tall phone.
class FitInParent : public Component {
 public:
  void Update() override;
  // The scale for an element of `size` inside a parent of `parent` (pure rule).
  static float FitScale(Vec2 size, Vec2 parent);
};

// A button that stands out of the screen: the Shadow on its object is its side,
// `depth` canvas units below it. While the pointer holds the button down it sinks
// in (the face moves down and the side shrinks to `pressedDepth`) and it rises
// again on release, so a press is seen as well as felt.
class ButtonDepth : public Component {
 public:
  float depth = 6.0f;
  float pressedDepth = 2.0f;

  void Update() override;
  void OnDisable() override;
  bool Sunk() const { return sunk_; }

 private:
  void SetSunk(bool on);
  bool sunk_ = false;
};

// Shows the coin balance ("Coin") in its text label, following every change
// (a purchase, the +100 reward) on the frame it happens.
class CoinBalanceLabel : public Component {
 public:
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void Refresh();

 private:
  int shown_ = -1;
  bool known_ = false;
};

class MobileExtraUI : public Component {
 public:
  std::vector<Ref<GameObject>> TouchToControlImage;
  std::vector<Ref<GameObject>> ClickToControlImage;
  // Forces the touch hints (tests, or a platform that knows it is a phone).
  bool forceTouch = false;
  void Start() override;
  // Whether this device takes touches: the platform's device report (known from
  // the first frame), a touch seen so far, or forceTouch.
  bool IsTouchDevice() const;
};

}  // namespace hw
