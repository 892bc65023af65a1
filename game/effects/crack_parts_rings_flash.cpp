// The ring's red flash on a graze: every renderer of the intact ring turns
// flashColor (base colour, and emission where the material has one) at once, the
// ring is red-locked for 0.5 s, and the colours first seen come back after 0.5 s.
// Each renderer gets its own material copies first, so rings sharing a material
// asset stay as they are.
//
// This renderer has no baked global illumination, so the flash has no lighting
// data to refresh: the emission colour itself is what shows.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/core/assist_settings.h"
#include "game/effects/crack_parts_rings.h"

namespace hw {
namespace {

constexpr float kRedLockSeconds = 0.5f;
// How far a reduced red flash turns the ring's colour towards the flash colour.
constexpr float kCalmFlashShare = 0.6f;

const char* AlbedoProperty(const Material& m) {
  if (m.HasProperty("_BaseColor")) return "_BaseColor";
  if (m.HasProperty("_Color")) return "_Color";
  return nullptr;
}

const char* EmissionProperty(const Material& m) {
  if (m.HasProperty("_EmissionColor")) return "_EmissionColor";
  if (m.HasProperty("_EmissiveColor")) return "_EmissiveColor";
  return nullptr;
}

}  // namespace

Color CrackPartsRings::GetOriginalColor(const MeshRenderer* renderer, int materialIndex, std::string_view property,
                                        Color current) {
  const std::int32_t id = renderer ? renderer->GetInstanceID() : 0;
  for (const OriginalColor& o : originalColors)
    if (o.renderer == id && o.materialIndex == materialIndex && o.property == property) return o.colour;
  originalColors.push_back({id, materialIndex, std::string(property), current});
  return current;
}

float CrackPartsRings::GetOriginalEmissionIntensity(const MeshRenderer* renderer, int materialIndex, float current) {
  const std::int32_t id = renderer ? renderer->GetInstanceID() : 0;
  for (const OriginalIntensity& o : originalEmissionIntensities)
    if (o.renderer == id && o.materialIndex == materialIndex) return o.value;
  originalEmissionIntensities.push_back({id, materialIndex, current});
  return current;
}

void CrackPartsRings::CollectFlashRenderers() {
  flashRenderers_.clear();
  GameObject* intact = objectToHideOnActivate.Get();
  if (!intact) return;
  rendererScratch_.clear();
  intact->GetComponentsInChildren<MeshRenderer>(rendererScratch_, true);
  for (MeshRenderer* r : rendererScratch_)
    if (r) flashRenderers_.emplace_back(r);
  rendererScratch_.clear();
}

void CrackPartsRings::PrepareIntactLists() {
  GameObject* intact = objectToHideOnActivate.Get();
  if (!intact) return;
  // The collider window's lists, sized to the intact ring's colliders.
  colliderScratch_.clear();
  intact->GetComponentsInChildren<Collider>(colliderScratch_, true);
  hideColliders_.reserve(colliderScratch_.size());
  colliderScratch_.clear();
  if (!enableColorFlash) return;
  CollectFlashRenderers();
  std::size_t materials = 0;
  for (auto& ref : flashRenderers_) {
    MeshRenderer* r = ref.Get();
    if (!r || r->materialCount() == 0) continue;
    r->PrepareOwnCopies();  // the copies the flash will write, kept aside until then
    materials += static_cast<std::size_t>(r->materialCount());
  }
  // At most a base colour and an emission colour per material, and one intensity.
  originalColors.reserve(originalColors.size() + 2 * materials);
  originalEmissionIntensities.reserve(originalEmissionIntensities.size() + materials);
}

void CrackPartsRings::FlashRingRedImmediate() {
  GameObject* intact = objectToHideOnActivate.Get();
  if (!enableColorFlash || !intact) return;
  redLockUntil = std::max(redLockUntil, Time::time() + kRedLockSeconds);
  CollectFlashRenderers();
  // The emission is written in the gamma space the renderer shows colours in.
  const float k = Color::LinearToGammaChannel(std::max(emissionIntensity, 0.0f));
  // Reduce flashing: the ring only turns towards the flash colour, without the glow,
  // for the same 0.5 s.
  const bool calm = assist::Current().reduceFlashing;
  for (auto& ref : flashRenderers_) {
    MeshRenderer* r = ref.Get();
    if (r->materialCount() == 0) continue;
    const auto& mats = r->materials();  // this renderer's own copies
    for (int i = 0; i < static_cast<int>(mats.size()); ++i) {
      Material* m = mats[static_cast<size_t>(i)].get();
      if (!m) continue;
      if (enableAlbedoFlash) {
        if (const char* prop = AlbedoProperty(*m)) {
          const Color original = GetOriginalColor(r, i, prop, m->GetColor(prop));
          m->SetColor(prop, calm ? Color::Lerp(original, flashColor, kCalmFlashShare) : flashColor);
        }
      }
      if (enableEmissionFlash && !calm) {
        if (const char* prop = EmissionProperty(*m)) {
          m->EnableKeyword("_EMISSION");
          const bool hasIntensity = m->HasProperty("_EmissionIntensity");
          GetOriginalEmissionIntensity(r, i, hasIntensity ? m->GetFloat("_EmissionIntensity") : 1.0f);
          GetOriginalColor(r, i, prop, m->GetColor(prop));
          m->SetColor(prop, emissionColor * k);
          if (hasIntensity) m->SetFloat("_EmissionIntensity", std::max(emissionIntensity, 0.0f));
        }
      }
    }
  }
  StartRoutine(RestoreMaterialProperties(kRedLockSeconds));
}

Routine CrackPartsRings::RestoreMaterialProperties(float delay) {
  co_await WaitForSeconds(delay);
  PutBackOriginalColours();
}

void CrackPartsRings::PutBackOriginalColours() {
  for (auto& ref : flashRenderers_) {
    MeshRenderer* r = ref.Get();
    if (!r || r->materialCount() == 0) continue;
    const auto& mats = r->materials();
    const int count = static_cast<int>(mats.size());
    const std::int32_t id = r->GetInstanceID();
    for (const OriginalColor& o : originalColors) {
      if (o.renderer != id || o.materialIndex < 0 || o.materialIndex >= count) continue;
      Material* m = mats[static_cast<size_t>(o.materialIndex)].get();
      if (m && m->HasProperty(o.property)) m->SetColor(o.property, o.colour);
    }
    for (const OriginalIntensity& o : originalEmissionIntensities) {
      if (o.renderer != id || o.materialIndex < 0 || o.materialIndex >= count) continue;
      Material* m = mats[static_cast<size_t>(o.materialIndex)].get();
      if (m && m->HasProperty("_EmissionIntensity")) m->SetFloat("_EmissionIntensity", o.value);
    }
  }
}

}  // namespace hw
