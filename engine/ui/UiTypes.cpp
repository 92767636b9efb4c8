/*
 * Ties the names that content files use to the UI enums and components, through TypeRegistry.
 * RegisterUiTypes is the single entry point: it registers the enums first, then the components,
 * with base types ahead of the types that name them in Base. A plain member goes in as a Field, by
 * member pointer; a value with a setter goes in as a Property, so a write passes through that
 * setter. The strings are the link to content: renaming a C++ member leaves content readable,
 * changing a string does not.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/AssetFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
// Each table pairs a name with its enumerator explicitly, so reordering an enum in its header
// leaves every name on the same enumerator. A new enumerator needs a row here as well, or the
// registry has no name for it.
void RegisterEnums()
{
    TypeRegistry::RegisterEnum<RenderMode>(
        "RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay}, {"WorldSpace", RenderMode::WorldSpace}});
    // The registry name is ImageType although the C++ type is Image::Type.
    TypeRegistry::RegisterEnum<Image::Type>("ImageType",
                                            {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
    TypeRegistry::RegisterEnum<Image::FillMethod>("FillMethod", {{"Horizontal", Image::FillMethod::Horizontal},
                                                                 {"Vertical", Image::FillMethod::Vertical},
                                                                 {"Radial360", Image::FillMethod::Radial360}});
    TypeRegistry::RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                          {"UpperCenter", TextAnchor::UpperCenter},
                                                          {"UpperRight", TextAnchor::UpperRight},
                                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                                          {"MiddleRight", TextAnchor::MiddleRight},
                                                          {"LowerLeft", TextAnchor::LowerLeft},
                                                          {"LowerCenter", TextAnchor::LowerCenter},
                                                          {"LowerRight", TextAnchor::LowerRight}});
}
} // namespace

void RegisterUiTypes()
{
    RegisterEnums();
    TypeRegistry::Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    TypeRegistry::Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    TypeRegistry::Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    // Image and Text take color and raycastTarget from here through Base, so a field added to this
    // entry reaches both.
    TypeRegistry::Register<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    // fillAmount is the one member here that is not written directly: it is read with
    // Image::fillAmount and written with SetFillAmount, so whatever the setter does also happens
    // for values set by name.
    TypeRegistry::Register<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
    TypeRegistry::Register<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("font", &Text::font);
    // Button, Toggle and InputField build on this entry, and so share its interactable property
    // with its setter.
    TypeRegistry::Register<Selectable>("Selectable")
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
    // Button registers no members of its own; what can be set on it by name comes from Selectable.
    TypeRegistry::Register<Button>("Button").Base<Selectable>();
    // isOn is written with SetIsOnWithoutNotify, so a change of setter here changes what happens
    // when a toggle's state is set by name.
    TypeRegistry::Register<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("graphic", &Toggle::graphic)
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
    TypeRegistry::Register<InputField>("InputField")
        .Base<Selectable>()
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Property("text", &InputField::text, &InputField::SetText);
}

} // namespace engine
