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
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/effects/crack_parts_rings.h"

namespace hw {
namespace {

constexpr float kRedLockSeconds = 0.5f;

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

Color CrackPartsRings::GetOriginalColor(const MeshRenderer* renderer, int materialIndex, const std::string& property,
                                        Color current) {
  auto& inner = originalColorCache[renderer ? renderer->GetInstanceID() : 0];
  return inner.try_emplace(ColorKey{materialIndex, property}, current).first->second;
}

float CrackPartsRings::GetOriginalEmissionIntensity(const MeshRenderer* renderer, int materialIndex, float current) {
  auto& inner = originalEmissionIntensityCache[renderer ? renderer->GetInstanceID() : 0];
  return inner.try_emplace(materialIndex, current).first->second;
}

void CrackPartsRings::FlashRingRedImmediate() {
  GameObject* intact = objectToHideOnActivate.Get();
  if (!enableColorFlash || !intact) return;
  redLockUntil = std::max(redLockUntil, Time::time() + kRedLockSeconds);
  std::vector<MeshRenderer*> found;
  intact->GetComponentsInChildren<MeshRenderer>(found, true);
  std::vector<Ref<MeshRenderer>> renderers;
  renderers.reserve(found.size());
  // The emission is written in the gamma space the renderer shows colours in.
  const float k = Color::LinearToGammaChannel(std::max(emissionIntensity, 0.0f));
  for (MeshRenderer* r : found) {
    if (!r) continue;
    renderers.emplace_back(r);
    if (r->materialCount() == 0) continue;
    const auto& mats = r->materials();  // this renderer's own copies
    for (int i = 0; i < static_cast<int>(mats.size()); ++i) {
      Material* m = mats[static_cast<size_t>(i)].get();
      if (!m) continue;
      if (enableAlbedoFlash) {
        if (const char* prop = AlbedoProperty(*m)) {
          GetOriginalColor(r, i, prop, m->GetColor(prop));
          m->SetColor(prop, flashColor);
        }
      }
      if (enableEmissionFlash) {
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
  StartRoutine(RestoreMaterialProperties(std::move(renderers), kRedLockSeconds));
}

Routine CrackPartsRings::RestoreMaterialProperties(std::vector<Ref<MeshRenderer>> renderers, float delay) {
  co_await WaitForSeconds(delay);
  for (auto& ref : renderers) {
    MeshRenderer* r = ref.Get();
    if (!r || r->materialCount() == 0) continue;
    const auto& mats = r->materials();
    const int count = static_cast<int>(mats.size());
    if (auto it = originalColorCache.find(r->GetInstanceID()); it != originalColorCache.end()) {
      for (const auto& [key, colour] : it->second) {
        const auto& [index, prop] = key;
        if (index < 0 || index >= count) continue;
        Material* m = mats[static_cast<size_t>(index)].get();
        if (m && m->HasProperty(prop)) m->SetColor(prop, colour);
      }
    }
    if (auto it = originalEmissionIntensityCache.find(r->GetInstanceID()); it != originalEmissionIntensityCache.end()) {
      for (const auto& [index, value] : it->second) {
        if (index < 0 || index >= count) continue;
        Material* m = mats[static_cast<size_t>(index)].get();
        if (m && m->HasProperty("_EmissionIntensity")) m->SetFloat("_EmissionIntensity", value);
      }
    }
  }
}

}  // namespace hw
