#include "game/menu/menu_widgets.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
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
  if (Prefs::GetInt(keys::kSfxVol, 0) >= 0) PlayClick(source.Get());
}

void hover_controller1::clickekstra() {
  if (Prefs::GetInt(keys::kSfxVol, 0) < 0) return;
  World* w = World::Current();
  if (!w) return;
  for (AudioSourceComponent* a : w->FindObjectsOfType<AudioSourceComponent>(true))
    if (a->gameObject()->name() == tags::kClickSoundObject) {
      source = a;
      PlayClick(a);
      return;
    }
}

bool MobileExtraUI::IsTouchDevice() const { return forceTouch || Input::TouchCount() > 0; }

void MobileExtraUI::Start() {
  bool touch = IsTouchDevice();
  for (const Ref<GameObject>& g : TouchToControlImage) SetActive(g, touch);
  for (const Ref<GameObject>& g : ClickToControlImage) SetActive(g, !touch);
}

}  // namespace hw
