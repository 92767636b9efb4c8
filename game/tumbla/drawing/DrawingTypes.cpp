#include "game/tumbla/drawing/DrawingTypes.h"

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

    TypeRegistry::Register<DrawingManager>("DrawingManager")
        .Field("path", &DrawingManager::path)
        .Field("massCenter", &DrawingManager::massCenter)
        .Field("mousePointer", &DrawingManager::mousePointer)
        .Field("layerMask", &DrawingManager::layerMask)
        .Field("lineColor", &DrawingManager::lineColor)
        .Field("material", &DrawingManager::material)
        .Field("widthStart", &DrawingManager::widthStart)
        .Field("widthEnd", &DrawingManager::widthEnd)
        .Field("offsetX", &DrawingManager::offsetX)
        .Field("offsetY", &DrawingManager::offsetY)
        .Field("verticesDistance", &DrawingManager::verticesDistance)
        .Field("fixedPosition", &DrawingManager::fixedPosition)
        .Field("isPermanent", &DrawingManager::isPermanent)
        .Field("lifeTime", &DrawingManager::lifeTime)
        .Field("colliderType", &DrawingManager::colliderType)
        .Field("showMassCenter", &DrawingManager::showMassCenter)
        .Field("massCenterPrecision", &DrawingManager::massCenterPrecision)
        .Field("dynamicMass", &DrawingManager::dynamicMass)
        .Field("massScale", &DrawingManager::massScale)
        .Field("gravityScale", &DrawingManager::gravityScale)
        .Field("overlapHandling", &DrawingManager::overlapHandling)
        .Field("freezeWhileDrawing", &DrawingManager::freezeWhileDrawing)
        .Field("tagCantDraw", &DrawingManager::tagCantDraw)
        .Field("useCombinedClick", &DrawingManager::useCombinedClick)
        .Property("combinedKey", &KeyName, &SetKeyName)
        .Field("hasEventEnd", &DrawingManager::hasEventEnd);
    TypeRegistry::Register<Tumbla::DestroyPath>("DestroyPath");
    TypeRegistry::Register<Tumbla::FreezeMoving>("FreezeMoving");
}
