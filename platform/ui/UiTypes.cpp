/*
 * Describes the interface components to the type registry: a component gets a name, and its
 * members are bound to names as fields, properties or operations. A field points straight at the
 * member, so setting it runs no component code; a property goes through a getter and a setter
 * where the value needs them, as with UiRect's position and Toggle's isOn. Graphic and Selectable
 * are registered as abstract and named as bases by the concrete types, so their shared members are
 * listed once.
 */
#include "platform/ui/UiTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/WorldText.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"

namespace hurtle {

// The strings are the names that data refers to, independent of the C++ identifiers: renaming a
// member leaves data intact, while renaming a string does not.
void RegisterUiTypes(TypeRegistry& r) {
  r.RegisterEnum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled},
                                          {"Sliced", ImageType::Sliced}});
  r.RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                            {"Vertical", FillMethod::Vertical},
                                            {"Radial360", FillMethod::Radial360}});
  r.RegisterEnum<TextAlignment>("TextAlignment", {{"UpperLeft", TextAlignment::UpperLeft},
                                                  {"UpperCenter", TextAlignment::UpperCenter},
                                                  {"UpperRight", TextAlignment::UpperRight},
                                                  {"MiddleLeft", TextAlignment::MiddleLeft},
                                                  {"MiddleCenter", TextAlignment::MiddleCenter},
                                                  {"MiddleRight", TextAlignment::MiddleRight},
                                                  {"LowerLeft", TextAlignment::LowerLeft},
                                                  {"LowerCenter", TextAlignment::LowerCenter},
                                                  {"LowerRight", TextAlignment::LowerRight}});

  r.Register<Canvas>("Canvas")
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceResolution", &Canvas::referenceResolution);
  // "position" needs the accessors because the current value may sit in the Transform, when code
  // has moved the element since the last layout. "size" is sizeDelta, not the laid-out size():
  // with anchors 0 and 1 across a parent 800 wide, a "size" of -20 gives a width of 780.
  r.Register<UiRect>("UiRect")
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Property("position", &UiRect::anchoredPosition, &UiRect::SetAnchoredPosition)
      .Field("size", &UiRect::sizeDelta);

  r.RegisterAbstract<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  r.Register<Image>("Image")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)  // "type" names the component in templates
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("sliceBorder", &Image::sliceBorder)
      .Field("sliceSize", &Image::sliceSize)
      .Operation("SetFillAmount", &Image::SetFillAmount);
  // Derives from Renderable rather than Graphic, so it lists its own color. Its outline is not
  // among the fields; without code setting it, the rim stays clear and is not drawn.
  r.Register<WorldText>("WorldText")
      .Base<Renderable>()
      .Field("text", &WorldText::text)
      .Field("color", &WorldText::color)
      .Field("size", &WorldText::size)
      .Field("bold", &WorldText::bold);
  r.Register<TextLabel>("TextLabel")
      .Base<Graphic>()
      .Field("text", &TextLabel::text)
      .Field("fontSize", &TextLabel::fontSize)
      .Field("alignment", &TextLabel::alignment)
      .Field("bold", &TextLabel::bold)
      .Field("wrap", &TextLabel::wrap)
      .Operation("SetText", &TextLabel::SetText);

  r.RegisterAbstract<Selectable>("Selectable")
      .Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("selectedColor", &Selectable::selectedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Field("cancel", &Selectable::cancel)
      .Operation("SetInteractable", &Selectable::SetInteractable);
  r.Register<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick).Operation("Press", &Button::Press);
  // Setting "isOn" updates the graphic but calls no listeners, so filling in a toggle does not
  // look like a user's change. The "SetIsOn" operation does notify when the value differs.
  r.Register<Toggle>("Toggle")
      .Base<Selectable>()
      .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Operation("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace hurtle
