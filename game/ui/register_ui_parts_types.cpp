#include "game/ui/register_ui_parts_types.h"

#include "engine/scene/registry.h"
#include "game/language/in_text_translation_example.h"
#include "game/language/language_flags.h"
#include "game/language/language_settings.h"
#include "game/language/logo_switch_by_language.h"
#include "game/language/set_language.h"
#include "game/loading/loading_manager.h"
#include "game/ui/object_activator.h"
#include "game/ui/player_follow_ui.h"
#include "game/ui/rotator.h"
#include "game/ui/tween_bootstrap.h"
#include "game/ui/ui_anim_show_animator.h"
#include "game/ui/ui_show_animator.h"
#include "game/ui/ui_shortcuts.h"

namespace hw {

namespace {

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
  ShowAnimatorFields(Registry::Register<UIShowAnimator>("UIShowAnimator"));
  ShowAnimatorFields(Registry::Register<UIAnim::UIShowAnimator>("UIAnim.UIShowAnimator"));

  StructCodec<KeyBinding>::Field("key", &KeyBinding::key);
  StructCodec<KeyBinding>::Field("requireShift", &KeyBinding::requireShift);
  StructCodec<KeyBinding>::Field("requireCtrl", &KeyBinding::requireCtrl);
  StructCodec<KeyBinding>::Field("requireAlt", &KeyBinding::requireAlt);
  StructCodec<KeyBinding>::Field("onPressed", &KeyBinding::onPressed);
  Registry::Register<UIShortcuts>("UIShortcuts")
      .Field("bindings", &UIShortcuts::bindings)
      .Field("ignoreWhenGamepadPresent", &UIShortcuts::ignoreWhenGamepadPresent)
      .Field("workWhenPaused", &UIShortcuts::workWhenPaused);

  Registry::Register<ObjectActivator>("ObjectActivator")
      .Field("objectList", &ObjectActivator::objectList)
      .Field("numberToActivate", &ObjectActivator::numberToActivate)
      .Op("DeactivateAllObjects", &ObjectActivator::DeactivateAllObjects)
      .Op("ActivateRandomObjects", &ObjectActivator::ActivateRandomObjects)
      .Op("ActivateObjectsInOrder", &ObjectActivator::ActivateObjectsInOrder);

  Registry::Register<Rotator>("Rotator")
      .Field("speed", &Rotator::speed)
      .Field("ForwardX", &Rotator::ForwardX)
      .Field("ForwardY", &Rotator::ForwardY)
      .Field("ForwardZ", &Rotator::ForwardZ)
      .Field("ReverseX", &Rotator::ReverseX)
      .Field("ReverseY", &Rotator::ReverseY)
      .Field("ReverseZ", &Rotator::ReverseZ);

  Registry::Register<TweenBootstrap>("TweenBootstrap");

  Registry::Register<PlayerFollowUI>("PlayerFollowUI")
      .Field("target", &PlayerFollowUI::target)
      .Field("worldOffset", &PlayerFollowUI::worldOffset)
      .Field("screenOffset", &PlayerFollowUI::screenOffset)
      .Field("hideIfBehindCamera", &PlayerFollowUI::hideIfBehindCamera)
      .Field("keepConstantPixelSize", &PlayerFollowUI::keepConstantPixelSize)
      .Field("scaleCompensation", &PlayerFollowUI::scaleCompensation)
      .Field("scaleClamp", &PlayerFollowUI::scaleClamp)
      .Field("initialLocalScale", &PlayerFollowUI::initialLocalScale);
}

void RegisterLoading() {
  using L = LoadingManager;
  Registry::Register<L>("LoadingManager")
      .Field("overlayCanvasGroup", &L::overlayCanvasGroup)
      .Field("backgroundImage", &L::backgroundImage)
      .Field("backgroundSpriteOptions", &L::backgroundSpriteOptions)
      .Field("hintText", &L::hintText)
      .Field("spinner", &L::spinner)
      .Field("overlayRoot", &L::overlayRoot)
      .Field("hintIDs", &L::hintIDs)
      .Field("fadeInDuration", &L::fadeInDuration)
      .Field("fadeOutDuration", &L::fadeOutDuration)
      .Field("spinnerTurnDuration", &L::spinnerTurnDuration)
      .Field("isVisible", &L::isVisible)
      .Op("ShowLoading", &L::ShowLoading)
      .Op("HideLoading", &L::HideLoading)
      .Op("ActivateRandomBackground", &L::ActivateRandomBackground);
}

void RegisterLanguage() {
  using LS = LanguageSettings;
  void (LS::*switchByCode)(const std::string&) = &LS::SwitchGameLanguage;
  Registry::Register<LS>("LanguageSettings")
      .Field("isCurrentLanguage_Russian", &LS::isCurrentLanguage_Russian)
      .Field("isCurrentLanguage_Turkish", &LS::isCurrentLanguage_Turkish)
      .Field("isCurrentLanguage_English", &LS::isCurrentLanguage_English)
      .Field("isCurrentLanguage_Arabic", &LS::isCurrentLanguage_Arabic)
      .Field("isCurrentLanguage_Spanish", &LS::isCurrentLanguage_Spanish)
      .Field("isCurrentLanguage_German", &LS::isCurrentLanguage_German)
      .Field("isCurrentLanguage_Portuguese", &LS::isCurrentLanguage_Portuguese)
      .Field("timerLanguageCheck", &LS::timerLanguageCheck)
      .Field("timerLanguageCheckDefValue", &LS::timerLanguageCheckDefValue)
      .Field("RichText_LanguageTexts", &LS::RichText_LanguageTexts)
      .Field("LegacyText_LanguageTexts", &LS::LegacyText_LanguageTexts)
      .Op("SwitchGameLanguage", switchByCode)
      .Op("SwitchFonts_To_Default", &LS::SwitchFonts_To_Default);

  RegisterLanguageFlags();
  Registry::Register<SetLanguage>("SetLanguage")
      .Field("languageIcons", &SetLanguage::languageIcons)
      .Field("LanguageIcon", &SetLanguage::LanguageIcon)
      .Field("languageSprites", &SetLanguage::languageSprites)
      .Op("SetLanguageButton", &SetLanguage::SetLanguageButton)
      .Op("UpdateIcon", &SetLanguage::UpdateIcon);

  using LG = LogoSwitchByLanguage;
  Registry::Register<LG>("LogoSwitchByLanguage")
      .Field("allGameLogos", &LG::allGameLogos)
      .Field("defaultGameLogo", &LG::defaultGameLogo)
      .Field("Logo_Russian", &LG::Logo_Russian)
      .Field("Logo_English", &LG::Logo_English)
      .Field("Logo_Turkish", &LG::Logo_Turkish)
      .Field("Logo_Arabic", &LG::Logo_Arabic);

  Registry::Register<inTextTranslationExample>("inTextTranslationExample")
      .Field("text", &inTextTranslationExample::text);
}

}  // namespace

void RegisterUiPartsTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterUiHelpers();
  RegisterLoading();
  RegisterLanguage();
}

}  // namespace hw
