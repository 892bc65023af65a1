/*
 * Start finds the material and stores its original look, and the combo handlers and Update do
 * nothing to a material until that has happened. The craft's start event sets externalComboActive,
 * swaps texture settings and launches the tweens. From then on Update writes the emission as the
 * colour from CurrentColor times a strength that a tween moves in currentEmissionScalar, and
 * scrolls the texture. The stop event kills those tweens, puts the stored values back and fades
 * the emission home.
 */
#include "game/effects/rotate_rainbow.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/tween/tweens.h"
#include "game/core/assist_settings.h"
#include "game/effects/rainbow_colors.h"
#include "game/player/player_controller.h"

namespace hw {
namespace {
// usedTexPropertyId and usedColorPropertyId keep these pointers without copying the text, so the
// names must live as long as the component; string literals do.
constexpr const char* kBaseMap = "_BaseMap";
constexpr const char* kMainTex = "_MainTex";
constexpr const char* kEmission = "_EmissionColor";
constexpr const char* kBaseColor = "_BaseColor";
constexpr const char* kColor = "_Color";
// The glow a combo holds under reduced flashing, as a share of its start strength.
constexpr float kSteadyGlow = 0.5f;
}  // namespace

// The new list is moved in before the empty test, so enabling with no colours leaves the custom
// palette off. A negative cycleSpeed keeps the present speed, while zero is accepted.
void RotateRainbow::SetCustomColors(std::vector<Color> colors, bool enable, bool smoothBlend, float cycleSpeed) {
  customColors = std::move(colors);
  useCustomColors = enable && !customColors.empty();
  smoothBlendBetweenColors = smoothBlend;
  if (cycleSpeed >= 0.0f) paletteCycleSpeed = cycleSpeed;
  palettePosition = 0.0f;
}

void RotateRainbow::EnableCustomColors(bool enable) {
  useCustomColors = enable && !customColors.empty();
  palettePosition = 0.0f;
}

void RotateRainbow::SetFixedEmissionColor(Color color, bool enable) {
  fixedEmissionColor = color;
  useFixedEmissionColor = enable;
}

void RotateRainbow::EnableFixedEmissionColor(bool enable) { useFixedEmissionColor = enable; }

// Shares palettePosition with the custom palette, so setting either one restarts the cycle for
// both.
void RotateRainbow::SetFixedEmissionPalette(std::vector<Color> colors, bool enable, bool smoothBlend, float cycleSpeed) {
  fixedEmissionColors = std::move(colors);
  useFixedEmissionColor = enable && !fixedEmissionColors.empty();
  useFixedPalette = true;
  fixedPaletteSmoothBlend = smoothBlend;
  if (cycleSpeed >= 0.0f) fixedPaletteCycleSpeed = cycleSpeed;
  palettePosition = 0.0f;
}

void RotateRainbow::SubscribeEvents() {
  PlayerController* pc = playerController.Get();
  if (!pc) return;
  // This runs from both OnEnable and Start. Removing first keeps a second call from registering
  // the handlers twice, which would run each of them twice per event.
  pc->RingComboStartedExternal.Remove(this, &RotateRainbow::OnRingComboStartedExternal);
  pc->RingComboStoppedExternal.Remove(this, &RotateRainbow::OnRingComboStoppedExternal);
  pc->RingComboStartedExternal.Add(this, &RotateRainbow::OnRingComboStartedExternal);
  pc->RingComboStoppedExternal.Add(this, &RotateRainbow::OnRingComboStoppedExternal);
}

void RotateRainbow::UnsubscribeEvents() {
  PlayerController* pc = playerController.Get();
  if (!pc) return;
  pc->RingComboStartedExternal.Remove(this, &RotateRainbow::OnRingComboStartedExternal);
  pc->RingComboStoppedExternal.Remove(this, &RotateRainbow::OnRingComboStoppedExternal);
}

bool RotateRainbow::HasTextureProperty() const { return targetMaterial && targetMaterial->HasProperty(usedTexPropertyId); }

void RotateRainbow::Awake() { targetRenderer = Ref<MeshRenderer>(GetComponent<MeshRenderer>()); }

void RotateRainbow::OnEnable() { SubscribeEvents(); }

void RotateRainbow::OnDisable() { UnsubscribeEvents(); }

void RotateRainbow::OnDestroy() {
  UnsubscribeEvents();
  rotateTween.Kill();
  // The emission tween's callbacks hold a raw this pointer, so the tween must not outlive the
  // component.
  emissionTween.Kill();
  emissionReturnTween.Kill();
}

// Without a renderer or a material targetMaterial stays null: the combo can still turn the object,
// but Update and the material parts of the handlers return early.
void RotateRainbow::Start() {
  MeshRenderer* r = targetRenderer.Get();
  if (r && r->materialCount() > 0) {
    r->material();
    targetMaterial = r->materials().front();
    Material& m = *targetMaterial;
    // The fallback is taken even when the material has neither property, which is why later
    // texture access goes through HasTextureProperty.
    usedTexPropertyId = m.HasProperty(kBaseMap) ? kBaseMap : kMainTex;
    if (m.HasProperty(kEmission)) {
      hasEmissionProp = true;
      m.EnableKeyword("_EMISSION");
      originalEmissionColor = m.GetColor(kEmission);
    }
    if (m.HasProperty(usedTexPropertyId)) {
      originalTexOffset = m.GetTextureOffset(usedTexPropertyId);
      originalBaseMapTexture = m.GetTexture(usedTexPropertyId);
      originalTexScale = m.GetTextureScale(usedTexPropertyId);
    }
    if (m.HasProperty(kBaseColor)) usedColorPropertyId = kBaseColor;
    else if (m.HasProperty(kColor)) usedColorPropertyId = kColor;
    if (usedColorPropertyId) originalBaseColor = m.GetColor(usedColorPropertyId);
  }
  // OnEnable subscribes nothing when no craft was assigned, so the subscription is repeated once
  // the search has had its chance.
  if (!playerController.Get()) playerController = Ref<PlayerController>(World::Get().FindObjectOfType<PlayerController>());
  SubscribeEvents();
}

void RotateRainbow::StartTurn() {
  rotateTween.Kill();
  if (std::fabs(comboRotateSpeed) <= 1e-6f) return;
  // Seconds for one full turn: the default speed of 10 degrees per second gives 360 / 10 = 36. The
  // sign of the speed is dropped, so the axis alone sets the direction.
  float d = 360.0f / std::fabs(comboRotateSpeed);
  // Normalising keeps the axis length out of the angle: (0, 0, -2) becomes (0, 0, -1), hence -360
  // degrees about z per loop. An axis near zero becomes the zero vector instead of dividing by
  // almost nothing.
  Vec3 a = comboRotateAxis.Magnitude() > 1e-5f ? comboRotateAxis / comboRotateAxis.Magnitude() : Vec3{};
  rotateTween = Tweens::DORotate(transform(), a * 360.0f, d, RotateMode::FastBeyond360)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Incremental)
                    .SetUpdate(useUnscaledForRotation);
}

// The object stays at the angle it has reached; no starting rotation is restored.
void RotateRainbow::StopTurn() {
  if (rotateTween.IsActive()) rotateTween.Kill();
  rotateTween = Tween();
}

void RotateRainbow::OnRingComboStartedExternal() {
  externalComboActive = true;
  palettePosition = 0.0f;
  // Reduce motion: the scenery stays still during a combo.
  if (rotateDuringCombo && !assist::Current().reduceMotion) StartTurn();
  if (!targetMaterial) return;
  Material& m = *targetMaterial;
  if (HasTextureProperty()) {
    if (comboBaseMapTexture) m.SetTexture(usedTexPropertyId, comboBaseMapTexture);
    // Only the vertical tiling changes. The stop handler restores the stored scale, so this value
    // does not build up from combo to combo.
    m.SetTextureScale(usedTexPropertyId, {m.GetTextureScale(usedTexPropertyId).x, 10.0f});
  }
  if (usedColorPropertyId) m.SetColor(usedColorPropertyId, Color{1, 1, 1, 1});
  if (hasEmissionProp) {
    emissionTween.Kill();
    // Reduce flashing: no burst of glow that dies away; over the same time the glow
    // rises to a steady half strength and holds for the combo.
    const bool calm = assist::Current().reduceFlashing;
    // With the defaults the scalar runs from 1 to -1 in 0.5 seconds, and Update treats the part
    // below zero as black. The calm variant runs from 0 to 0.5 * 1 = 0.5.
    currentEmissionScalar = calm ? 0.0f : emissionStartValue;
    emissionTween = Tweens::To(
        this, [this] { return currentEmissionScalar; }, [this](float v) { currentEmissionScalar = v; },
        calm ? kSteadyGlow * emissionStartValue : emissionEndValue, emissionTweenDuration);
  }
}

void RotateRainbow::OnRingComboStoppedExternal() {
  externalComboActive = false;
  StopTurn();
  // The tween has to die before the scalar is zeroed, or its setter could raise the scalar again.
  emissionTween.Kill();
  currentEmissionScalar = 0.0f;
  if (!targetMaterial) return;
  Material& m = *targetMaterial;
  if (HasTextureProperty()) {
    m.SetTexture(usedTexPropertyId, originalBaseMapTexture);
    m.SetTextureScale(usedTexPropertyId, originalTexScale);
    m.SetTextureOffset(usedTexPropertyId, originalTexOffset);
  }
  if (usedColorPropertyId) m.SetColor(usedColorPropertyId, originalBaseColor);
  // Everything the frame handler would put back is back already; clearing the flag
  // here keeps that handler from wiping the spike below in the next frame.
  wasActive = false;
  if (hasEmissionProp) {
    // A return still running from an earlier combo would write the same emission property as the
    // new one.
    emissionReturnTween.Kill();
    m.EnableKeyword("_EMISSION");
    // Reduce flashing: no spike; the glow goes back from where it was.
    if (!assist::Current().reduceFlashing)
      m.SetColor(kEmission, originalEmissionColor * Color::LinearToGammaChannel(emissionReturnSpikeMultiplier));
    // Fades from whatever emission is set at this point. The spike is a multiple of the original
    // colour, so a material whose emission was black shows none.
    emissionReturnTween = DOColor(targetMaterial, originalEmissionColor, kEmission, emissionReturnSpikeDuration,
                                  targetRenderer.Get());
  }
}

// The fixed colours win over the custom palette, and that wins over the rainbow. A list of one
// colour is returned directly, as there is nothing to cycle through. Palettes step by unscaled
// time, whereas the rainbow reads Time::time().
Color RotateRainbow::CurrentColor() {
  const float dt = Time::unscaledDeltaTime();
  if (!useFixedEmissionColor) {
    if (useCustomColors && !customColors.empty()) {
      if (customColors.size() == 1) return customColors.front();
      return rainbow::PaletteColor(customColors, palettePosition, paletteCycleSpeed, dt,
                                   smoothBlendBetweenColors || assist::Current().reduceFlashing);
    }
    return rainbow::RainbowAt(Time::time(), hueCycleSpeed, rainbowSaturation, rainbowValue);
  }
  if (!useFixedPalette || fixedEmissionColors.empty()) return fixedEmissionColor;
  if (fixedEmissionColors.size() == 1) return fixedEmissionColors.front();
  // Reduce flashing: the palette blends from one colour to the next instead of jumping.
  const bool blend = fixedPaletteSmoothBlend || assist::Current().reduceFlashing;
  return rainbow::PaletteColor(fixedEmissionColors, palettePosition, fixedPaletteCycleSpeed, dt, blend);
}

void RotateRainbow::Update() {
  if (!targetMaterial) return;
  Material& m = *targetMaterial;
  if (!externalComboActive) {
    // Reached when externalComboActive was cleared without the stop handler, since that handler
    // resets wasActive itself. The flag makes the restore happen once, not on each idle frame.
    if (wasActive) {
      if (hasEmissionProp) m.SetColor(kEmission, originalEmissionColor);
      if (HasTextureProperty()) m.SetTextureOffset(usedTexPropertyId, originalTexOffset);
      wasActive = false;
    }
    if (rotateTween.IsActive()) StopTurn();
    return;
  }
  Color c = CurrentColor();
  if (hasEmissionProp) {
    const float g = Color::LinearToGammaChannel(emissionIntensity);
    // The clamp keeps the emission from going negative while the tween is below zero: a scalar of
    // -0.4 counts as 0.
    m.SetColor(kEmission, c * (g * std::max(currentEmissionScalar, 0.0f)));
  }
  if (HasTextureProperty()) {
    Vec2 o = m.GetTextureOffset(usedTexPropertyId);
    // Adds to the current offset on game time: at the default speed of 2, a frame of 0.02 seconds
    // moves it by 0.04.
    o.y += yOffsetSpeed * Time::deltaTime();
    m.SetTextureOffset(usedTexPropertyId, o);
  }
  wasActive = true;
}

}  // namespace hw
