/*
 * Copies a run's progress into a bar, a fill image and a text, without depending on the game
 * manager's class. OnEnable and Update both lead to UpdateProgressBar, each behind its own switch,
 * and that pulls the value from ReadProgress01. The component and its type info are kept after the
 * first find, so later calls go straight to the field lookup.
 */
#include "game/run/fail_progress_updater.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/run/run_rules.h"

namespace hw {

void FailProgressUpdater::OnEnable() {
  if (updateOnEnable) UpdateProgressBar();
}

void FailProgressUpdater::Update() {
  if (continuousUpdate) UpdateProgressBar();
}

float FailProgressUpdater::ReadProgress01() {
  if (!gm) {
    gmType = nullptr;
    if (World* w = World::Current()) {
      w->ForEachObject(
          [this](GameObject* g) {
            for (auto& c : g->components()) {
              const TypeInfo* t = Registry::Of(c.get());
              if (t && t->name() == "GameManager") {
                gm = c.get();
                return false;
              }
            }
            return true;
          },
          /*includeInactive=*/true);
    }
    if (Component* c = gm.Get()) gmType = Registry::Of(c);
  }
  Component* c = gm.Get();
  if (!c || !gmType) return 0.0f;
  auto read = [&](const char* name, bool percent, float& out) {
    const FieldInfo* f = gmType->FindField(name);
    if (!f || !f->write) return false;
    Json v = f->write(c);
    if (!v.is_number()) return false;
    float x = v.get<float>();
    // A percent such as 45 becomes 0.45; a 0..1 value passes as it is and is clamped in
    // UpdateProgressBar.
    out = percent ? std::clamp(x / 100.0f, 0.0f, 1.0f) : x;
    return true;
  };
  float v = 0.0f;
  // A readable number ends the chain even when it is 0, so currentProgress counts only if
  // bestProgress can't be read.
  if (read("CurrentProgress01", false, v)) return v;
  if (read("bestProgress", true, v)) return v;
  if (read("currentProgress", true, v)) return v;
  return 0.0f;
}

void FailProgressUpdater::UpdateProgressBar() {
  const float v = std::clamp(ReadProgress01(), 0.0f, 1.0f);
  if (Slider* s = progressSlider.Get()) s->set_normalizedValue(v);
  if (UIImage* img = progressFillImage.Get()) img->fillAmount = v;
  if (Text* t = percentTextTMP.Get()) t->text = run::PercentBeforeRounded(v * 100.0f);
}

}  // namespace hw
