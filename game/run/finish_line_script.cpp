#include "game/run/finish_line_script.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "game/core/tags.h"

namespace hw {

namespace {
constexpr const char* kEmissionColor = "_EmissionColor";
}  // namespace

void FinishLineScript::Awake() {
  if (!rend) rend = GetComponent<MeshRenderer>();
  MeshRenderer* r = rend.Get();
  if (!r) return;
  // The glow at the finish writes the emission colour. It gets a value of its own
  // in the material from the start (the one it reads already, so nothing changes
  // on screen), which the prepared copy below takes along: the first write at the
  // finish then finds its place instead of adding one (a name too long for a
  // short string allocates in some standard libraries, the browser build's).
  if (const std::shared_ptr<Material> shared = r->sharedMaterial())
    shared->SetColor(kEmissionColor, shared->GetColor(kEmissionColor));
  r->PrepareOwnCopies();
}

void FinishLineScript::OnTriggerEnter(Collider* other) {
  if (other) HandleEntered(other->gameObject());
}

void FinishLineScript::HandleEntered(GameObject* other) {
  if (!other || !other->CompareTag(tags::kPlayer) || triggered) return;
  triggered = true;
  if (!rend) rend = GetComponent<MeshRenderer>();
  MeshRenderer* r = rend.Get();
  if (!r) return;
  if (!matInstance) {
    r->material();  // makes the renderer's own copy
    matInstance = r->sharedMaterial();
  }
  std::shared_ptr<Material> m = matInstance;
  if (!m) return;
  m->EnableKeyword("_EMISSION");
  const Color c = m->HasProperty(kEmissionColor) ? m->GetColor(kEmissionColor) : Color{0, 0, 0, 1};
  const float peak = std::max({c.r, c.g, c.b});
  baseEmissionColor = peak > 0.0f ? Color{c.r / peak, c.g / peak, c.b / peak, 1.0f} : Color{1, 1, 1, 1};
  const Color base = baseEmissionColor;
  Tweens::Value(std::max(peak, 0.0001f), targetIntensity, duration, [m, base](float v) {
         m->SetColor(kEmissionColor, {base.r * v, base.g * v, base.b * v, base.a * v});
       })
      .SetTarget(this)
      .SetUpdate(true);
}

}  // namespace hw
