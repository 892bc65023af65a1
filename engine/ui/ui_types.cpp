/*
 * Ties the UI components to the names that scene data and bindings know them by. One call
 * describes the plain structs first, then each component as a chain of named member pointers, with
 * two templates supplying the fields that graphics and selectables have in common. The strings are
 * the contract with stored data and need not match the C++ names: UIImage is "Image" and
 * RectTransformUI is "RectTransform". Renaming a class is harmless, but changing its string breaks
 * data that uses it.
 */
#include "engine/ui/ui_types.h"

#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace hw {
namespace {

// Adds the fields graphics share to a registration already begun and returns it, so the caller
// goes on chaining the type's own fields. A field added here reaches Image, RawImage and Text
// together.
template <typename T>
TypeInfo& GraphicFields(TypeInfo& t) {
  return t.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
}

// The same scheme for Button and Slider: the shared fields go in first, then the chain continues
// with what is particular to the type.
template <typename T>
TypeInfo& SelectableFields(TypeInfo& t) {
  return t.Field("interactable", &T::interactable)
      .Field("colorTransition", &T::colorTransition)
      .Field("colors", &T::colors)
      .Field("targetGraphic", &T::targetGraphic);
}

}  // namespace

void RegisterUiTypes() {
  // One flag for the process, not one per world. It is set before the work starts, so later calls
  // return without running the registrations again.
  static bool done = false;
  if (done) return;
  done = true;
  StructCodec<ColorBlock>::Field("normalColor", &ColorBlock::normalColor);
  StructCodec<ColorBlock>::Field("highlightedColor", &ColorBlock::highlightedColor);
  StructCodec<ColorBlock>::Field("pressedColor", &ColorBlock::pressedColor);
  StructCodec<ColorBlock>::Field("disabledColor", &ColorBlock::disabledColor);
  StructCodec<ColorBlock>::Field("colorMultiplier", &ColorBlock::colorMultiplier);
  StructCodec<ColorBlock>::Field("fadeDuration", &ColorBlock::fadeDuration);
  StructCodec<UiRect>::Field("x", &UiRect::x);
  StructCodec<UiRect>::Field("y", &UiRect::y);
  StructCodec<UiRect>::Field("width", &UiRect::width);
  StructCodec<UiRect>::Field("height", &UiRect::height);

  Registry::Register<Canvas>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleFactor", &Canvas::scaleFactor);
  Registry::Register<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  // Only the layout values are listed. Rotation, scale and the z of anchoredPosition3D belong to
  // the object's Transform, so they are not fields of this type.
  Registry::Register<RectTransformUI>("RectTransform")
      .Field("anchorMin", &RectTransformUI::anchorMin)
      .Field("anchorMax", &RectTransformUI::anchorMax)
      .Field("pivot", &RectTransformUI::pivot)
      .Field("anchoredPosition", &RectTransformUI::anchoredPosition)
      .Field("sizeDelta", &RectTransformUI::sizeDelta);
  Registry::Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

  GraphicFields<UIImage>(Registry::Register<UIImage>("Image"))
      .Field("sprite", &UIImage::sprite)
      .Field("type", &UIImage::type)
      .Field("fillMethod", &UIImage::fillMethod)
      .Field("fillAmount", &UIImage::fillAmount)
      .Field("fillOrigin", &UIImage::fillOrigin)
      .Field("fillClockwise", &UIImage::fillClockwise)
      .Field("preserveAspect", &UIImage::preserveAspect)
      .Field("fillCenter", &UIImage::fillCenter);
  GraphicFields<RawImage>(Registry::Register<RawImage>("RawImage")).Field("uvRect", &RawImage::uvRect);
  // These name the members directly, so writing wordId does not do what SetWordId does. A label
  // given an id of 0 or more before it is enabled subscribes and fetches its word in OnEnable,
  // which replaces the text field. The constructor turns raycastTarget off, so a label that should
  // take hits has to set it.
  GraphicFields<Text>(Registry::Register<Text>("Text"))
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("bold", &Text::bold)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("clip", &Text::clip)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("direction", &Text::direction)
      .Field("wordId", &Text::wordId);
  Registry::Register<Shadow>("Shadow")
      .Field("effectColor", &Shadow::effectColor)
      .Field("effectDistance", &Shadow::effectDistance)
      .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
  Registry::Register<Outline>("Outline")
      .Field("effectColor", &Outline::effectColor)
      .Field("effectDistance", &Outline::effectDistance)
      .Field("useGraphicAlpha", &Outline::useGraphicAlpha);

  SelectableFields<Button>(Registry::Register<Button>("Button")).Field("onClick", &Button::onClick).Op("Press", &Button::Press);
  // "value" is bound to the value_ member itself rather than to set_value, the path that raises
  // onValueChanged. The SetValueWithoutNotify operation gives bindings a quiet way to move the
  // slider by method call.
  SelectableFields<Slider>(Registry::Register<Slider>("Slider"))
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Op("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
  // No fields: the name alone makes the type known, and its settings cannot be given through this
  // registration.
  Registry::Register<EventSystem>("EventSystem");
}

}  // namespace hw
