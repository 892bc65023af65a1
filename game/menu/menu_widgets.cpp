/*
 * Small, independent menu components: exclusive tab and quality markers, button sounds and hover
 * scale, shrinking to fit a parent, buttons that sink when pressed, a coin label and touch or
 * click hints. They share no state, only a helper that tolerates unset references. Fitting and
 * sinking are polled every frame and, like the coin label, write only when their result changes.
 */
#include "game/menu/menu_widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_text.h"
#include "game/core/coin_bank.h"
#include "game/core/pref_keys.h"
#include "game/core/tags.h"

namespace hw {
namespace {
void SetActive(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void TabManager::OpenTab(int index) {
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  // Everything is switched off before the chosen tab is switched on, so an object shared by
  // several tabs ends up active if the chosen one uses it. An index out of range leaves the
  // current tab as it is.
  for (const Tab& t : tabs) {
    SetActive(t.panel, false);
    SetActive(t.activeObj, false);
    SetActive(t.activeText, false);
  }
  const Tab& t = tabs[static_cast<size_t>(index)];
  SetActive(t.panel, true);
  SetActive(t.activeObj, true);
  SetActive(t.activeText, true);
  currentIndex = index;
}

void QualityButtonVisuals::ShowOption(int index) {
  if (index < 0 || index >= static_cast<int>(options.size())) return;
  for (const QualityOption& o : options) {
    SetActive(o.activeObj, false);
    SetActive(o.activeText, false);
  }
  SetActive(options[static_cast<size_t>(index)].activeObj, true);
  SetActive(options[static_cast<size_t>(index)].activeText, true);
  currentIndex = index;
}

void hover_controller1::Start() {
  // Applies only to the source assigned by now; one that clickekstra finds later keeps its own
  // volume.
  if (source) source->SetVolume(0.2f);
}

void hover_controller1::hover() { transform()->set_localScale(Vec3::One() * hoverscalemax); }

void hover_controller1::end_hover() {
  Cursor::SetDefault();
  transform()->set_localScale(Vec3::One() * hoverscale);
}

void hover_controller1::PlayClick(AudioSourceComponent* on) {
  if (on && click_clip) on->PlayOneShot(click_clip);
}

void hover_controller1::click() {
  // A negative stored value mutes the click, while a missing key reads as 0 and plays.
  if (Prefs::GetInt(keys::kSfxVol, 0) >= 0) PlayClick(source.Get());
}

void hover_controller1::clickekstra() {
  if (Prefs::GetInt(keys::kSfxVol, 0) < 0) return;
  World* w = World::Current();
  if (!w) return;
  for (AudioSourceComponent* a : w->FindObjectsOfType<AudioSourceComponent>(true))
    if (a->gameObject()->name() == tags::kClickSoundObject) {
      // Remembered, so later calls to click use the found source too.
      source = a;
      PlayClick(a);
      return;
    }
}

// Takes the tighter axis and never enlarges: 800 x 600 in 400 x 450 gives min(0.5, 0.75) = 0.5. A
// size that is zero or negative gives 1.
float FitInParent::FitScale(Vec2 size, Vec2 parent) {
  if (size.x <= 0 || size.y <= 0 || parent.x <= 0 || parent.y <= 0) return 1.0f;
  float s = std::min(parent.x / size.x, parent.y / size.y);
  return s < 1.0f ? s : 1.0f;
}

void FitInParent::Update() {
  auto* rt = GetComponent<RectTransformUI>();
  Transform* parent = transform()->parent();
  auto* prt = parent ? parent->gameObject()->GetComponent<RectTransformUI>() : nullptr;
  if (!rt || !prt) return;
  UiRect own = rt->rect(), outer = prt->rect();
  float s = FitScale({own.width, own.height}, {outer.width, outer.height});
  Vec3 cur = transform()->localScale();
  if (std::fabs(cur.x - s) > 1e-4f || std::fabs(cur.y - s) > 1e-4f) transform()->set_localScale({s, s, 1});
}

void ButtonDepth::Update() {
  auto* b = GetComponent<Button>();
  SetSunk(b && b->interactable && b->IsPressed());
}

// Update no longer runs on a disabled component, so a button hidden while pressed is raised here.
void ButtonDepth::OnDisable() { SetSunk(false); }

void ButtonDepth::SetSunk(bool on) {
  // The shift below is relative, so applying the same state twice would make the button drift.
  if (on == sunk_) return;
  sunk_ = on;
  auto* rt = GetComponent<RectTransformUI>();
  auto* side = GetComponent<Shadow>();
  // With depth 8 and pressedDepth 2 the button drops 6 and its shadow offset goes from -8 to -2,
  // so the shadow's lower edge stays put.
  float travel = depth - pressedDepth;
  if (rt) rt->anchoredPosition.y += on ? -travel : travel;
  if (side) side->effectDistance.y = -(on ? pressedDepth : depth);
}

void CoinBalanceLabel::Refresh() {
  int balance = coins::Balance();
  auto* t = GetComponent<Text>();
  // known_ forces the first write even if the balance equals the initial shown_.
  if (!t || (known_ && balance == shown_)) return;
  shown_ = balance;
  known_ = true;
  t->text = std::to_string(balance);
}

bool MobileExtraUI::IsTouchDevice() const { return forceTouch || CurrentDevice().touch || Input::TouchCount() > 0; }

void MobileExtraUI::Start() {
  // Decided once, at start: a touch that comes later does not swap the hints.
  bool touch = IsTouchDevice();
  for (const Ref<GameObject>& g : TouchToControlImage) SetActive(g, touch);
  for (const Ref<GameObject>& g : ClickToControlImage) SetActive(g, !touch);
}

}  // namespace hw
