/*
 * Adds markers named by the child count before the addition, so the first is "Point 0".
 */
#include "game/tumbla/screens/ContentPoint.h"

#include "game/tumbla/screens/PointHint.h"

#include "engine/core/GameObject.h"

void ContentPoint::CreatePoint()
{
    auto& marker = engine::GameObject::Create("Point " + std::to_string(transform().childCount()), &transform());
    marker.AddComponent<PointHint>();
}
