// The craft's renderer side: trail gradients and fades, the skin fading away after
// the finish, hiding the craft on death, the death and finish effects.
#include <memory>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/scene_render/trail_renderer.h"
#include "engine/tween/tweens.h"
#include "game/player/player_controller.h"

namespace hw {
namespace {

std::string_view MainColorProperty(const Material& m) {
  if (m.HasProperty("_BaseColor")) return "_BaseColor";
  if (m.HasProperty("_Color")) return "_Color";
  return {};
}

}  // namespace

// The combo trail's fades write its own material (the default trail may share the
// scene's), and each kills the one before: a stop and a start inside the fade
// time must not leave the fade-out's switch-off pending.
void PlayerController::FadeInComboTrail() {
  TrailRenderer* t = comboTrail.Get();
  if (!t || !t->material) return;
  Tweens::Kill(t);
  const std::shared_ptr<Material>& m = t->ownMaterial();
  m->SetMainColor({1, 1, 1, 0});
  const std::string& prop = m->GetShader().colorProperty;
  if (!prop.empty()) DOFade(m, 1.0f, prop, 0.1f, t).SetDelay(0.1f);
}

void PlayerController::ShowComboTrail() {
  if (!comboTrail) return;
  FadeInComboTrail();
  comboTrail->gameObject()->SetActive(true);
}

void PlayerController::FadeOutComboTrail() {
  TrailRenderer* t = comboTrail.Get();
  if (!t) return;
  if (!t->material) {
    t->gameObject()->SetActive(false);
    return;
  }
  Tweens::Kill(t);
  const std::shared_ptr<Material>& m = t->ownMaterial();
  const std::string& prop = m->GetShader().colorProperty;
  if (prop.empty()) {  // nothing to fade
    t->gameObject()->SetActive(false);
    return;
  }
  Ref<TrailRenderer> ref = t;
  DOFade(m, 0.0f, prop, 0.05f, t)
      .OnComplete([ref] {
        if (TrailRenderer* tr = ref.Get()) tr->gameObject()->SetActive(false);
      });
}

void PlayerController::ClearSkinLists() {
  skinMeshes_.clear();
  skinTrails_.clear();
  skinParticles_.clear();
}

void PlayerController::CollectSkinRenderers() {
  ClearSkinLists();
  if (transform()->childCount() == 0) return;
  GameObject* skin = transform()->GetChild(0)->gameObject();
  skin->GetComponentsInChildren(skinMeshes_, true);
  skin->GetComponentsInChildren(skinTrails_, true);
  skin->GetComponentsInChildren(skinParticles_, true);
}

void PlayerController::PrepareOwnMaterials() {
  // The copies the combo trail's fades and the skin fade will write (a part added
  // later gets its copy when first faded).
  if (TrailRenderer* t = comboTrail.Get(); t && t->material) t->ownMaterial();
  CollectSkinRenderers();
  for (MeshRenderer* r : skinMeshes_) r->materials();
  for (TrailRenderer* t : skinTrails_) t->ownMaterial();
  for (ParticleSystem* p : skinParticles_) p->ownMaterial();
  ClearSkinLists();  // nothing is held between frames
}

void PlayerController::FadeOutSkin() {
  // Every kind of renderer, each with its own material copies, so objects
  // sharing a material keep theirs.
  auto fade = [](Component* r, const std::shared_ptr<Material>& m) {
    if (!m) return;
    std::string_view prop = MainColorProperty(*m);
    if (prop.empty()) return;
    DOFade(m, 0.0f, prop, 3.0f, r).SetUpdate(true);
  };
  CollectSkinRenderers();
  for (MeshRenderer* r : skinMeshes_)
    for (const std::shared_ptr<Material>& m : r->materials()) fade(r, m);
  for (TrailRenderer* t : skinTrails_) fade(t, t->ownMaterial());
  for (ParticleSystem* p : skinParticles_) fade(p, p->ownMaterial());
  ClearSkinLists();
}

void PlayerController::PlayDieParticle() {
  if (ParticleSystem* fx = DieParticle.Get()) fx->Play();
}

void PlayerController::HideCraftRenderers() {
  // The death effect may sit under the craft: its renderers stay on.
  std::set<const GameObject*> keep;
  if (ParticleSystem* fx = DieParticle.Get()) {
    GameObject* root = fx->gameObject();
    for (auto* r : root->GetComponentsInChildren<MeshRenderer>(true)) keep.insert(r->gameObject());
    for (auto* r : root->GetComponentsInChildren<TrailRenderer>(true)) keep.insert(r->gameObject());
    for (auto* r : root->GetComponentsInChildren<ParticleSystem>(true)) keep.insert(r->gameObject());
  }
  auto hide = [&keep](Component* r) {
    if (!keep.count(r->gameObject())) r->set_enabled(false);
  };
  for (auto* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) hide(r);
  for (auto* r : gameObject()->GetComponentsInChildren<TrailRenderer>()) hide(r);
  for (auto* r : gameObject()->GetComponentsInChildren<ParticleSystem>()) hide(r);
}

void PlayerController::PlayFinishPlexus() {
  GameObject* plexus = finishPlexus.Get();
  if (!plexus) return;
  if (!plexus->activeSelf()) plexus->SetActive(true);
  if (!finishPlexusPS) finishPlexusPS = plexus->GetComponent<ParticleSystem>();
  if (ParticleSystem* ps = finishPlexusPS.Get()) {
    ps->Clear(true);
    ps->Simulate(0.0f, true, true);  // back to time 0
    ps->Play(true);
  }
}

void PlayerController::SetObjectActive(const Ref<TrailRenderer>& trailRef, bool active) {
  if (TrailRenderer* t = trailRef.Get()) t->gameObject()->SetActive(active);
}

void PlayerController::SetTrailGradient(const Gradient& g) {
  if (TrailRenderer* t = trail.Get()) t->colorGradient = g;
}

void PlayerController::TintCheckpointParticles(GameObject* volume) {
  if (ParticleSystem* ps = volume->GetComponent<ParticleSystem>()) ps->set_startColor({1, 0, 0, 1});
}

}  // namespace hw
