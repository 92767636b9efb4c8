#pragma once

#include "engine/reflect/TypeBuilder.h"

// The authored settings both drawing managers carry under the same names (the path template,
// the pointer, the line's look, sampling, lifetime, collider and mass settings, forbidden tags),
// registered once for either manager type so the two content formats cannot drift apart.
template <typename Manager> engine::TypeBuilder<Manager>& AddDrawingSettingFields(engine::TypeBuilder<Manager>& type)
{
    return type.Field("path", &Manager::path)
        .Field("massCenter", &Manager::massCenter)
        .Field("mousePointer", &Manager::mousePointer)
        .Field("layerMask", &Manager::layerMask)
        .Field("lineColor", &Manager::lineColor)
        .Field("material", &Manager::material)
        .Field("widthStart", &Manager::widthStart)
        .Field("widthEnd", &Manager::widthEnd)
        .Field("offsetX", &Manager::offsetX)
        .Field("offsetY", &Manager::offsetY)
        .Field("verticesDistance", &Manager::verticesDistance)
        .Field("fixedPosition", &Manager::fixedPosition)
        .Field("isPermanent", &Manager::isPermanent)
        .Field("lifeTime", &Manager::lifeTime)
        .Field("colliderType", &Manager::colliderType)
        .Field("showMassCenter", &Manager::showMassCenter)
        .Field("massCenterPrecision", &Manager::massCenterPrecision)
        .Field("dynamicMass", &Manager::dynamicMass)
        .Field("massScale", &Manager::massScale)
        .Field("gravityScale", &Manager::gravityScale)
        .Field("overlapHandling", &Manager::overlapHandling)
        .Field("freezeWhileDrawing", &Manager::freezeWhileDrawing)
        .Field("tagCantDraw", &Manager::tagCantDraw)
        .Field("useCombinedClick", &Manager::useCombinedClick)
        .Field("hasEventEnd", &Manager::hasEventEnd);
}
