// The craft's renderer side: trail gradients and fades, the skin fading away after
// the finish, hiding the craft on death, the death and finish effects.
#include <algorithm>
#include <memory>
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

void PlayerController::ClearRendererLists() {
  meshScratch_.clear();
  trailScratch_.clear();
  particleScratch_.clear();
}

void PlayerController::CollectRenderers(const GameObject* root, bool includeInactive) {
  ClearRendererLists();
  if (!root) return;
  root->GetComponentsInChildren(meshScratch_, includeInactive);
  root->GetComponentsInChildren(trailScratch_, includeInactive);
  root->GetComponentsInChildren(particleScratch_, includeInactive);
}

const GameObject* PlayerController::Skin() const {
  return transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject() : nullptr;
}

void PlayerController::PrepareEffects() {
  // The copies the combo trail's fades and the skin fade will write, kept aside until
  // then (a part added later gets its copy when first faded).
  if (TrailRenderer* t = comboTrail.Get()) t->PrepareOwnMaterial();
  CollectRenderers(Skin(), true);
  for (MeshRenderer* r : meshScratch_) r->PrepareOwnCopies();
  for (TrailRenderer* t : trailScratch_) t->PrepareOwnMaterial();
  for (ParticleSystem* p : particleScratch_) p->PrepareOwnMaterial();
  // Room in the death and finish effects, and in the lists that hide the craft.
  if (ParticleSystem* fx = DieParticle.Get()) {
    fx->Reserve();
    CollectRenderers(fx->gameObject(), true);
    keepShown_.reserve(meshScratch_.size() + trailScratch_.size() + particleScratch_.size());
  }
  if (GameObject* plexus = finishPlexus.Get())
    if (ParticleSystem* ps = plexus->GetComponent<ParticleSystem>()) ps->Reserve();
  CollectRenderers(gameObject(), true);
  ClearRendererLists();  // nothing is held between frames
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
  CollectRenderers(Skin(), true);
  for (MeshRenderer* r : meshScratch_)
    for (const std::shared_ptr<Material>& m : r->materials()) fade(r, m);
  for (TrailRenderer* t : trailScratch_) fade(t, t->ownMaterial());
  for (ParticleSystem* p : particleScratch_) fade(p, p->ownMaterial());
  ClearRendererLists();
}

void PlayerController::PlayDieParticle() {
  if (ParticleSystem* fx = DieParticle.Get()) fx->Play();
}

void PlayerController::HideCraftRenderers() {
  // The death effect may sit under the craft: its renderers stay on.
  keepShown_.clear();
  if (ParticleSystem* fx = DieParticle.Get()) {
    CollectRenderers(fx->gameObject(), true);
    for (auto* r : meshScratch_) keepShown_.push_back(r->gameObject());
    for (auto* r : trailScratch_) keepShown_.push_back(r->gameObject());
    for (auto* r : particleScratch_) keepShown_.push_back(r->gameObject());
  }
  auto hide = [this](Component* r) {
    if (std::find(keepShown_.begin(), keepShown_.end(), r->gameObject()) == keepShown_.end()) r->set_enabled(false);
  };
  CollectRenderers(gameObject(), false);
  for (auto* r : meshScratch_) hide(r);
  for (auto* r : trailScratch_) hide(r);
  for (auto* r : particleScratch_) hide(r);
  ClearRendererLists();
  keepShown_.clear();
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
