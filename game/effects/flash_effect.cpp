#include "game/effects/flash_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/core/assist_settings.h"

namespace hw {
namespace {
constexpr const char* kEmission = "_EmissionColor";
}

void FlashEffect::TakeRendererMaterial(MeshRenderer* r) {
  r->material();  // makes this renderer's own copy
  material = r->materials().empty() ? nullptr : r->materials().front();
  if (!material) return;
  // Emission only shows with its keyword on; a material without it showed none,
  // so black is its own emission.
  if (!material->IsKeywordEnabled("_EMISSION")) {
    material->EnableKeyword("_EMISSION");
    material->SetColor(kEmission, Color{0, 0, 0, 1});
  }
  originalColor = material->GetColor(kEmission);
}

void FlashEffect::Start() {
  if (MeshRenderer* r = GetComponent<MeshRenderer>()) {
    TakeRendererMaterial(r);
  } else {
    Log::Warning("FlashEffect: Renderer bulunamadı! Otomatik oluşturuluyor.");
    MeshRenderer* added = gameObject()->AddComponent<MeshRenderer>();
    auto m = Material::Create("Standard");
    m->EnableKeyword("_EMISSION");
    added->set_sharedMaterial(m);
    material = m;
    originalColor = {0, 0, 0, 1};
  }
  StartFlash();
}

void FlashEffect::OnPrewarm() {
  if (MeshRenderer* r = GetComponent<MeshRenderer>()) r->PrepareOwnCopies();
}

void FlashEffect::OnReuse() {
  // The routine stopped when the copy was hidden. The renderer got its shared
  // material back (its OnReuse ran first): take an own copy again, as Start did.
  isFlashing = false;
  flashRoutineHandle = {};
  if (!material) return;  // never started: Start runs when the copy is first shown
  if (MeshRenderer* r = GetComponent<MeshRenderer>()) TakeRendererMaterial(r);
  else material->SetColor(kEmission, originalColor);
  restartWhenShown_ = material != nullptr;
}

void FlashEffect::OnEnable() {
  if (!restartWhenShown_) return;
  restartWhenShown_ = false;
  StartFlash();
}

void FlashEffect::StartFlash() {
  if (!material) {
    Log::Warning("FlashEffect: Material bulunamadı! Flash efekti başlatılamıyor.");
    return;
  }
  if (isFlashing) return;
  isFlashing = true;
  flashRoutineHandle = StartRoutine(FlashRoutine());
}

void FlashEffect::StopFlash() {
  if (!isFlashing) return;
  isFlashing = false;
  if (flashRoutineHandle) StopRoutine(flashRoutineHandle);
  // The routine may have been stopped during its lit phase, so the resting colour is put back
  // here.
  if (material) material->SetColor(kEmission, originalColor);
}

Routine FlashEffect::FlashRoutine() {
  if (!material) {
    Log::Warning("FlashEffect: Material bulunamadı! Flash efekti çalışmayacak.");
    co_return;
  }
  // Reduce flashing: a steady colour halfway to the flash colour, held while it
  // flashes, on the same timing.
  const bool calm = assist::Current().reduceFlashing;
  while (isFlashing) {
    if (calm) {
      if (material) material->SetColor(kEmission, Color::Lerp(originalColor, flashColor, 0.5f));
      co_await WaitForSeconds(flashDuration + flashInterval);
      continue;
    }
    if (material) material->SetColor(kEmission, flashColor);
    co_await WaitForSeconds(flashDuration);
    if (material) material->SetColor(kEmission, originalColor);
    co_await WaitForSeconds(flashInterval);
  }
}

}  // namespace hw
