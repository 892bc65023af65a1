/*
 * Ties text names to the members of the effect components, so that scene data and other callers
 * working by name can set fields and run methods without knowing the C++ types.
 * RegisterEffectsTypes is the single entry point: it runs three local helpers for the longer lists
 * and registers the shorter types itself. A field goes straight to the member, a property goes
 * through a getter and perhaps a setter, and an op calls a method. The only state kept here is a
 * flag that makes repeated calls harmless, and the names can be looked up only after the first
 * call has run.
 */
#include "game/effects/register_effects_types.h"

#include <functional>
#include <string>

#include "engine/physics/collider.h"
#include "engine/render/texture.h"
#include "engine/scene/registry.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "game/effects/combo_edge_glow.h"
#include "game/effects/contrast_outline.h"
#include "game/effects/crack_parts_rings.h"
#include "game/effects/effect_textures.h"
#include "game/effects/flash_effect.h"
#include "game/effects/proximity_tween_trigger.h"
#include "game/effects/rgb_colors.h"
#include "game/effects/rotate_rainbow.h"
#include "game/effects/tween_animation.h"
#include "game/player/player_controller.h"

namespace hw {
namespace {

// The compiler checks the member pointers but not the strings: renaming a member stops the build
// here, while changing a string silently cuts off the data that uses the old name. The ops take
// either nothing or one number of seconds; the methods that need an origin vector are not bound.
// The lists of first-seen colours and intensities are left out too, since they are keyed by
// renderer instance ids that mean something only in the running game.
void RegisterCrackPartsRings() {
  using C = CrackPartsRings;
  // The three "Until" fields hold moments on the game clock, whereas the ops that open such
  // windows take a length in seconds. A flash can only move redLockUntil later: at time 10 it asks
  // for 10.5, so a stored 3 becomes 10.5 but a stored 12 stays 12. The flash op returns without
  // doing anything when enableColorFlash is off or objectToHideOnActivate is empty.
  Registry::Register<C>("CrackPartsRings")
      .Field("enableBreak", &C::enableBreak)
      .Field("suppressRingScaleUntil", &C::suppressRingScaleUntil)
      .Field("forceBreakUntil", &C::forceBreakUntil)
      .Field("redLockUntil", &C::redLockUntil)
      .Field("preventRetriggerColliders", &C::preventRetriggerColliders)
      .Field("crackParts", &C::crackParts)
      .Field("autoCollectChildren", &C::autoCollectChildren)
      .Field("partsRoot", &C::partsRoot)
      .Field("explosionForce", &C::explosionForce)
      .Field("torqueForce", &C::torqueForce)
      .Field("initialSpeed", &C::initialSpeed)
      .Field("downwardBias", &C::downwardBias)
      .Field("smallPushForce", &C::smallPushForce)
      .Field("rbMass", &C::rbMass)
      .Field("rbDrag", &C::rbDrag)
      .Field("rbAngularDrag", &C::rbAngularDrag)
      .Field("enableSlowFall", &C::enableSlowFall)
      .Field("slowFallDuration", &C::slowFallDuration)
      .Field("maxFallSpeed", &C::maxFallSpeed)
      .Field("extraDragDuringSlow", &C::extraDragDuringSlow)
      .Field("preShakeDuration", &C::preShakeDuration)
      .Field("preShakeStrength", &C::preShakeStrength)
      .Field("preShakeVibrato", &C::preShakeVibrato)
      .Field("breakStaggerBetweenParts", &C::breakStaggerBetweenParts)
      .Field("breakScaleDuration", &C::breakScaleDuration)
      .Field("breakScaleEnd", &C::breakScaleEnd)
      .Field("enableColorFlash", &C::enableColorFlash)
      .Field("enableAlbedoFlash", &C::enableAlbedoFlash)
      .Field("flashColor", &C::flashColor)
      .Field("flashInDuration", &C::flashInDuration)
      .Field("flashOutDuration", &C::flashOutDuration)
      .Field("keepRedOnFlash", &C::keepRedOnFlash)
      .Field("enableEmissionFlash", &C::enableEmissionFlash)
      .Field("emissionColor", &C::emissionColor)
      .Field("emissionIntensity", &C::emissionIntensity)
      .Field("enablePartsScalePunch", &C::enablePartsScalePunch)
      .Field("pulseHideObjectOnActivate", &C::pulseHideObjectOnActivate)
      .Field("hideObjectPulseScale", &C::hideObjectPulseScale)
      .Field("hideObjectPulseIn", &C::hideObjectPulseIn)
      .Field("hideObjectPulseOut", &C::hideObjectPulseOut)
      .Field("explosionOrigin", &C::explosionOrigin)
      .Field("destructibleObject", &C::destructibleObject)
      .Field("explodeOnEnable", &C::explodeOnEnable)
      .Field("objectToHideOnActivate", &C::objectToHideOnActivate)
      .Field("shrinkAndDestroyTime", &C::shrinkAndDestroyTime)
      .Field("radialFromCenter", &C::radialFromCenter)
      .Field("constrainTo2D", &C::constrainTo2D)
      .Field("randomAngleJitterDeg", &C::randomAngleJitterDeg)
      .Field("useCenterAsOrigin", &C::useCenterAsOrigin)
      .Field("centerOverride", &C::centerOverride)
      .Field("useDirectionalBias", &C::useDirectionalBias)
      .Field("directionalBiasReference", &C::directionalBiasReference)
      .Field("directionalBias", &C::directionalBias)
      .Field("useFixedQuadrantDirections", &C::useFixedQuadrantDirections)
      .Field("lockToYZPlaneWhenFixed", &C::lockToYZPlaneWhenFixed)
      .Field("autoFixedWhenFourParts", &C::autoFixedWhenFourParts)
      .Field("hasExploded", &C::hasExploded)
      .Field("releasedParts", &C::releasedParts)
      .Op("Explode", &C::Explode)
      .Op("FlashRingRedImmediate", &C::FlashRingRedImmediate)
      .Op("SuppressRingScaleFor", &C::SuppressRingScaleFor)
      .Op("MarkForceBreakWindow", &C::MarkForceBreakWindow)
      .Op("DisableHideCollidersFor", &C::DisableHideCollidersFor)
      .Op("DisablePreventRetriggerColliders", &C::DisablePreventRetriggerColliders);
}

// The animation type, ease and loop type go through getter and setter pairs instead of bound
// members, so writing one of them runs the setter's code. The remaining settings are written
// directly into the component, with no method called to react to the change.
void RegisterTweenAnimation() {
  using T = TweenAnimation;
  // isPlaying and hasTween have a getter and no setter, because they are answers worked out by the
  // component and not stored values. Playback is changed through the ops instead.
  Registry::Register<T>("TweenAnimation")
      .Property("animationType", &T::AnimationTypeName, &T::SetAnimationTypeName)
      .Field("targetObject", &T::targetObject)
      .Field("endValue", &T::endValue)
      .Field("endColor", &T::endColor)
      .Field("endAlpha", &T::endAlpha)
      .Field("colorProperty", &T::colorProperty)
      .Field("isRelative", &T::isRelative)
      .Field("rotateBeyond360", &T::rotateBeyond360)
      .Field("duration", &T::duration)
      .Field("delay", &T::delay)
      .Property("ease", &T::EaseName, &T::SetEaseName)
      .Field("loops", &T::loops)
      .Property("loopType", &T::LoopTypeName, &T::SetLoopTypeName)
      .Field("isIndependentUpdate", &T::isIndependentUpdate)
      .Field("autoPlay", &T::autoPlay)
      .Field("autoKill", &T::autoKill)
      .Field("isActive", &T::isActive)
      .Field("id", &T::id)
      .Property("isPlaying", std::function<bool(const T*)>([](const T* t) { return t->IsPlaying(); }))
      .Property("hasTween", std::function<bool(const T*)>([](const T* t) { return t->HasTween(); }))
      .Op("DOPlay", &T::DOPlay)
      .Op("DOPause", &T::DOPause)
      .Op("DOTogglePause", &T::DOTogglePause)
      .Op("DORestart", &T::DORestart)
      .Op("DOComplete", &T::DOComplete)
      .Op("DOKill", &T::DOKill)
      .Op("CreateTween", &T::CreateTween);
}

// Registers two types, ComboEdgeGlow as well as the one in the function's name, so dropping this
// call would remove both from lookup by name.
void RegisterRotateRainbow() {
  using R = RotateRainbow;
  Registry::Register<ComboEdgeGlow>("ComboEdgeGlow")
      .Field("craft", &ComboEdgeGlow::craft)
      .Field("glow", &ComboEdgeGlow::glow)
      .Field("fadeInSeconds", &ComboEdgeGlow::fadeInSeconds)
      .Field("holdSeconds", &ComboEdgeGlow::holdSeconds)
      .Field("fadeOutSeconds", &ComboEdgeGlow::fadeOutSeconds);

  // The texture is exchanged as a string: the getter gives the name of the texture held, or an
  // empty string when there is none, and the setter turns a name such as "stripes" into a texture
  // through EffectTexture. If that call throws on an unknown name, the assignment never happens
  // and the component keeps the texture it had.
  Registry::Register<R>("RotateRainbow")
      .Field("hueCycleSpeed", &R::hueCycleSpeed)
      .Field("yOffsetSpeed", &R::yOffsetSpeed)
      .Field("emissionIntensity", &R::emissionIntensity)
      .Field("rainbowSaturation", &R::rainbowSaturation)
      .Field("rainbowValue", &R::rainbowValue)
      .Field("playerController", &R::playerController)
      .Property("comboBaseMapTexture",
                std::function<std::string(const R*)>(
                    [](const R* r) { return r->comboBaseMapTexture ? r->comboBaseMapTexture->name : std::string(); }),
                std::function<void(R*, std::string)>(
                    [](R* r, std::string name) { r->comboBaseMapTexture = EffectTexture(name); }))
      .Field("emissionStartValue", &R::emissionStartValue)
      .Field("emissionEndValue", &R::emissionEndValue)
      .Field("emissionTweenDuration", &R::emissionTweenDuration)
      .Field("emissionReturnSpikeMultiplier", &R::emissionReturnSpikeMultiplier)
      .Field("emissionReturnSpikeDuration", &R::emissionReturnSpikeDuration)
      .Field("rotateDuringCombo", &R::rotateDuringCombo)
      .Field("comboRotateAxis", &R::comboRotateAxis)
      .Field("comboRotateSpeed", &R::comboRotateSpeed)
      .Field("useUnscaledForRotation", &R::useUnscaledForRotation)
      .Field("useCustomColors", &R::useCustomColors)
      .Field("customColors", &R::customColors)
      .Field("paletteCycleSpeed", &R::paletteCycleSpeed)
      .Field("smoothBlendBetweenColors", &R::smoothBlendBetweenColors)
      .Field("useFixedEmissionColor", &R::useFixedEmissionColor)
      .Field("useFixedPalette", &R::useFixedPalette)
      .Field("fixedEmissionColor", &R::fixedEmissionColor)
      .Field("fixedEmissionColors", &R::fixedEmissionColors)
      .Field("fixedPaletteCycleSpeed", &R::fixedPaletteCycleSpeed)
      .Field("fixedPaletteSmoothBlend", &R::fixedPaletteSmoothBlend)
      .Field("externalComboActive", &R::externalComboActive)
      .Field("currentEmissionScalar", &R::currentEmissionScalar)
      .Op("EnableCustomColors", &R::EnableCustomColors)
      .Op("EnableFixedEmissionColor", &R::EnableFixedEmissionColor)
      .Op("OnRingComboStartedExternal", &R::OnRingComboStartedExternal)
      .Op("OnRingComboStoppedExternal", &R::OnRingComboStoppedExternal);
}

}  // namespace

// Later calls return at once, so several start-up paths may call this. The flag is a plain bool
// without a lock, so calls must not overlap on different threads.
void RegisterEffectsTypes() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a call made while they are still running also returns at once
  // and registers nothing twice.
  done = true;
  RegisterCrackPartsRings();
  RegisterTweenAnimation();
  RegisterRotateRainbow();
  Registry::Register<RgbColors>("RgbColors")
      .Field("rend", &RgbColors::rend)
      .Field("colorChangeSpeed", &RgbColors::colorChangeSpeed);
  // originalColor and isFlashing are working state as well as fields. Start replaces originalColor
  // with the material's own emission once it has a material. StartFlash returns early while
  // isFlashing is true, so a scene that stores true there gets no blinking until StopFlash has
  // cleared it. Writing false during a blink ends the loop only after the current waits, up to 0.7
  // s with the default 0.2 and 0.5, while StopFlash stops the routine and puts the colour back
  // immediately. The colour and both times are read again on each pass, so changes show during a
  // blink.
  Registry::Register<FlashEffect>("FlashEffect")
      .Field("flashColor", &FlashEffect::flashColor)
      .Field("flashDuration", &FlashEffect::flashDuration)
      .Field("flashInterval", &FlashEffect::flashInterval)
      .Field("originalColor", &FlashEffect::originalColor)
      .Field("isFlashing", &FlashEffect::isFlashing)
      .Op("StartFlash", &FlashEffect::StartFlash)
      .Op("StopFlash", &FlashEffect::StopFlash);
  Registry::Register<ContrastOutline>("ContrastOutline")
      .Field("width", &ContrastOutline::width)
      .Field("calmGlow", &ContrastOutline::calmGlow)
      .Field("showShape", &ContrastOutline::showShape);
  // The tween and particle lists are bound beside the object lists, so a scene can add single
  // components that lie outside the listed objects. Start appends what it gathers: two tweens
  // named in the scene and three found under activeObjects leave five in activeTweens, the scene's
  // two first. Reading a list after start therefore gives more than the scene wrote.
  Registry::Register<ProximityTweenTrigger>("ProximityTweenTrigger")
      .Field("activeObjects", &ProximityTweenTrigger::activeObjects)
      .Field("deactiveObjects", &ProximityTweenTrigger::deactiveObjects)
      .Field("activeTweens", &ProximityTweenTrigger::activeTweens)
      .Field("deactiveTweens", &ProximityTweenTrigger::deactiveTweens)
      .Field("activeParticles", &ProximityTweenTrigger::activeParticles)
      .Field("deactiveParticles", &ProximityTweenTrigger::deactiveParticles);
}

}  // namespace hw
