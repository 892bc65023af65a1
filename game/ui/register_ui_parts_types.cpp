/*
 * Describes the UI components to the registry by name, so that data can refer to their fields and
 * operations through strings. RegisterUiPartsTypes is the way in and does its work once;
 * RegisterUiHelpers then goes through the components one after another. Plain structs held inside
 * a component are described through StructCodec instead of Registry. The strings are the keys used
 * from outside, so renaming a C++ member leaves them valid as long as the string here stays the
 * same.
 */
#include "game/ui/register_ui_parts_types.h"

#include "engine/scene/registry.h"
#include "game/audio/ring_sfx_controller.h"
#include "game/ui/button_feel.h"
#include "game/ui/device_hint.h"
#include "game/ui/object_activator.h"
#include "game/ui/player_follow_ui.h"
#include "game/ui/rotator.h"
#include "game/ui/save_notice.h"
#include "game/ui/screen_layout.h"
#include "game/ui/tween_bootstrap.h"
#include "game/ui/ui_anim_show_animator.h"
#include "game/ui/ui_show_animator.h"
#include "game/ui/ui_shortcuts.h"

namespace hw {

namespace {

// Adds the fields and operations of ShowAnimatorBase to a type already registered, and returns
// that type's info for further chaining. Both show animators pass through here, so an entry added
// to this list reaches the two of them alike.
TypeInfo& ShowAnimatorFields(TypeInfo& t) {
  using S = ShowAnimatorBase;
  return t.Field("root", &S::root)
      .Field("canvasGroup", &S::canvasGroup)
      .Field("playOnEnable", &S::playOnEnable)
      .Field("ignoreTimeScale", &S::ignoreTimeScale)
      .Field("rootStartScale", &S::rootStartScale)
      .Field("rootScaleDuration", &S::rootScaleDuration)
      .Field("rootScaleEase", &S::rootScaleEase)
      .Field("rootFadeDuration", &S::rootFadeDuration)
      .Field("rootFadeEase", &S::rootFadeEase)
      .Field("items", &S::items)
      .Field("itemStagger", &S::itemStagger)
      .Field("itemAnimDuration", &S::itemAnimDuration)
      .Field("itemEase", &S::itemEase)
      .Field("itemUseScale", &S::itemUseScale)
      .Field("itemStartScale", &S::itemStartScale)
      .Field("itemUseSlide", &S::itemUseSlide)
      .Field("itemSlideOffset", &S::itemSlideOffset)
      .Field("itemUseFade", &S::itemUseFade)
      .Op("Play", &S::Play)
      .Op("Kill", &S::Kill);
}

void RegisterUiHelpers() {
  Registry::Register<SafeAreaFitter>("SafeAreaFitter").Field("margin", &SafeAreaFitter::margin);
  // Has an operation but no fields: whether it is mirrored follows from the language, not from
  // scene data.
  Registry::Register<MirrorForRightToLeft>("MirrorForRightToLeft").Op("Apply", &MirrorForRightToLeft::Apply);
  // PortraitPlace is a plain struct, not a component. These entries describe one element of the
  // places list registered just below.
  StructCodec<PortraitPlace>::Field("target", &PortraitPlace::target);
  StructCodec<PortraitPlace>::Field("anchorMin", &PortraitPlace::anchorMin);
  StructCodec<PortraitPlace>::Field("anchorMax", &PortraitPlace::anchorMax);
  StructCodec<PortraitPlace>::Field("pivot", &PortraitPlace::pivot);
  StructCodec<PortraitPlace>::Field("anchoredPosition", &PortraitPlace::anchoredPosition);
  StructCodec<PortraitPlace>::Field("sizeDelta", &PortraitPlace::sizeDelta);
  // The landscape places are not a field, because Awake reads them from the targets themselves.
  Registry::Register<PortraitLayout>("PortraitLayout")
      .Field("places", &PortraitLayout::places)
      .Field("switchAspect", &PortraitLayout::switchAspect);
  ShowAnimatorFields(Registry::Register<UIShowAnimator>("UIShowAnimator"));
  // Two classes share the short name UIShowAnimator. The prefix in the string keeps this one apart
  // from the class registered on the line before.
  ShowAnimatorFields(Registry::Register<UIAnim::UIShowAnimator>("UIAnim.UIShowAnimator"));

  // KeyBinding is described the same way as PortraitPlace, for use by the bindings of UIShortcuts.
  StructCodec<KeyBinding>::Field("key", &KeyBinding::key);
  StructCodec<KeyBinding>::Field("requireShift", &KeyBinding::requireShift);
  StructCodec<KeyBinding>::Field("requireCtrl", &KeyBinding::requireCtrl);
  StructCodec<KeyBinding>::Field("requireAlt", &KeyBinding::requireAlt);
  StructCodec<KeyBinding>::Field("onPressed", &KeyBinding::onPressed);
  Registry::Register<UIShortcuts>("UIShortcuts")
      .Field("bindings", &UIShortcuts::bindings)
      .Field("ignoreWhenGamepadPresent", &UIShortcuts::ignoreWhenGamepadPresent)
      .Field("workWhenPaused", &UIShortcuts::workWhenPaused);

  // Two of these operations take a count and DeactivateAllObjects takes none, so a binding has to
  // match the one it names.
  Registry::Register<ObjectActivator>("ObjectActivator")
      .Field("objectList", &ObjectActivator::objectList)
      .Field("numberToActivate", &ObjectActivator::numberToActivate)
      .Op("DeactivateAllObjects", &ObjectActivator::DeactivateAllObjects)
      .Op("ActivateRandomObjects", &ObjectActivator::ActivateRandomObjects)
      .Op("ActivateObjectsInOrder", &ObjectActivator::ActivateObjectsInOrder);

  // The time already shown is left out: it is running state that starts at zero in each new
  // notice.
  Registry::Register<SaveNotice>("SaveNotice")
      .Field("seconds", &SaveNotice::seconds)
      .Field("detail", &SaveNotice::detail);
  Registry::Register<Rotator>("Rotator")
      .Field("speed", &Rotator::speed)
      .Field("ForwardX", &Rotator::ForwardX)
      .Field("ForwardY", &Rotator::ForwardY)
      .Field("ForwardZ", &Rotator::ForwardZ)
      .Field("ReverseX", &Rotator::ReverseX)
      .Field("ReverseY", &Rotator::ReverseY)
      .Field("ReverseZ", &Rotator::ReverseZ);

  // Registered by name alone, with no fields or operations to set.
  Registry::Register<TweenBootstrap>("TweenBootstrap");

  Registry::Register<ButtonFeel>("ButtonFeel")
      .Field("sfx", &ButtonFeel::sfx)
      .Field("punch", &ButtonFeel::punch)
      .Field("punchSeconds", &ButtonFeel::punchSeconds);

  // The device shown last is not a field, since OnEnable works it out afresh.
  Registry::Register<DeviceHint>("DeviceHint")
      .Field("touchObjects", &DeviceHint::touchObjects)
      .Field("pointerObjects", &DeviceHint::pointerObjects)
      .Field("controllerObjects", &DeviceHint::controllerObjects);

  // The camera, canvas and rectangle references are left out because Awake finds them. The initial
  // scale is listed, yet Awake replaces it with the element's own scale whenever it finds a
  // rectangle.
  Registry::Register<PlayerFollowUI>("PlayerFollowUI")
      .Field("target", &PlayerFollowUI::target)
      .Field("worldOffset", &PlayerFollowUI::worldOffset)
      .Field("screenOffset", &PlayerFollowUI::screenOffset)
      .Field("hideIfBehindCamera", &PlayerFollowUI::hideIfBehindCamera)
      .Field("keepConstantPixelSize", &PlayerFollowUI::keepConstantPixelSize)
      .Field("scaleCompensation", &PlayerFollowUI::scaleCompensation)
      .Field("scaleClamp", &PlayerFollowUI::scaleClamp)
      .Field("topClearance", &PlayerFollowUI::topClearance)
      .Field("initialLocalScale", &PlayerFollowUI::initialLocalScale);
}

}  // namespace

void RegisterUiPartsTypes() {
  // Later calls return at once, so nothing is registered twice. The flag is set before the work
  // starts, so a nested call would return too.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterUiHelpers();
}

}  // namespace hw
