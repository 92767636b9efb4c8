/*
 * Makes the drawing components and their two enums known to TypeRegistry, so that content can
 * refer to them by name. The manager's settings come from AddDrawingSettingFields; combinedKey is
 * added here as a text property backed by KeyName and SetKeyName.
 */
#include "game/tumbla/drawing/DrawingTypes.h"

#include "game/core/drawing/DrawingSettingFields.h"

#include "engine/physics2d/PhysicsMaterial2DField.h"
#include "game/tumbla/drawing/DestroyPath.h"
#include "game/tumbla/drawing/DrawingManager.h"
#include "game/tumbla/drawing/FreezeMoving.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/services/Log.h"

using engine::TypeRegistry;
using Tumbla::DrawingManager;

namespace {

std::string KeyName(const DrawingManager& manager)
{
    return engine::KeyCodeName(manager.combinedKey);
}

void SetKeyName(DrawingManager& manager, std::string name)
{
    manager.combinedKey = engine::KeyCodeFromName(name.c_str());
    // KeyCodeFromName's None is ambiguous: it may be what the author wrote or the result of a name
    // it does not know. Only the second case is worth a warning, so the text itself is compared as
    // well.
    if (manager.combinedKey == engine::KeyCode::None && name != "None")
        engine::Debug::LogWarning(fmt::format("DrawingManager: unknown combinedKey '{}'; no key is needed", name));
}

} // namespace

void RegisterDrawingTypes()
{
    TypeRegistry::RegisterEnum<ColliderTypeChoices>("ColliderTypeChoices",
                                                    {{"Polygon_Collider", ColliderTypeChoices::Polygon_Collider},
                                                     {"Edge_Collider", ColliderTypeChoices::Edge_Collider}});
    TypeRegistry::RegisterEnum<overlapHandlingChoices>(
        "overlapHandlingChoices", {{"Follow_The_Edge", overlapHandlingChoices::Follow_The_Edge},
                                   {"Cut_After_Collision", overlapHandlingChoices::Cut_After_Collision},
                                   {"None", overlapHandlingChoices::None}});

    auto manager = TypeRegistry::Register<DrawingManager>("DrawingManager");
    // Going through the accessor pair makes content hold the key's name rather than its enum
    // number.
    AddDrawingSettingFields(manager).Property("combinedKey", &KeyName, &SetKeyName);
    TypeRegistry::Register<Tumbla::DestroyPath>("DestroyPath");
    TypeRegistry::Register<Tumbla::FreezeMoving>("FreezeMoving");
}
