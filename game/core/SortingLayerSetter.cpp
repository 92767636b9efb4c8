/*
 * Copies one sorting layer and order onto a set of renderers. Awake, the wait in Update and both
 * setters end in Apply, which looks the renderers up again on each call, so a renderer added later
 * is reached only by a later Apply.
 */
#include "game/core/SortingLayerSetter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

#include <vector>

void SortingLayerSetter::Awake()
{
    TakeLayerAndApply();
}

void SortingLayerSetter::Update()
{
    if (!waitForRenderer || !GetComponent<engine::Renderer>())
        return;
    TakeLayerAndApply();
    SetEnabled(false);
}

void SortingLayerSetter::SetLayerName(const std::string& layerName)
{
    _layerName = layerName;
    Apply();
}

void SortingLayerSetter::SetOrderInLayer(int orderInLayer)
{
    _orderInLayer = orderInLayer;
    Apply();
}

void SortingLayerSetter::TakeLayerAndApply()
{
    // The renderer's own layer replaces `_layerName`, even one set by SetLayerName; the order is
    // not taken from it.
    if (const auto* own = GetComponent<engine::Renderer>())
        _layerName = own->sortingLayerName;
    Apply();
}

void SortingLayerSetter::Apply()
{
    const std::vector<engine::Renderer*> renderers =
        recursive ? GetComponentsInChildren<engine::Renderer>(true) : GetComponents<engine::Renderer>();
    for (engine::Renderer* renderer : renderers) {
        renderer->sortingLayerName = _layerName;
        renderer->sortingOrder = _orderInLayer;
    }
}
