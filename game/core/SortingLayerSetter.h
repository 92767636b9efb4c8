#pragma once

#include "engine/core/MonoBehaviour.h"

#include <string>

// Puts the renderers of its object (with `recursive`, of its whole subtree, inactive objects
// included) on one sorting layer and order. When it wakes it takes the layer of its object's
// own renderer, if there is one, and applies. With `waitForRenderer` it also checks every
// frame until its object has a renderer, applies once more and switches itself off.
class SortingLayerSetter final : public engine::MonoBehaviour
{
public:
    const std::string& LayerName() const { return _layerName; }
    void SetLayerName(const std::string& layerName);
    int OrderInLayer() const { return _orderInLayer; }
    void SetOrderInLayer(int orderInLayer);

protected:
    void Update() override;

public:
    // Authored.
    std::string _layerName = "Default";
    int _orderInLayer = 0;
    bool recursive = true;
    bool waitForRenderer = false;

protected:
    void Awake() override;

private:
    void TakeLayerAndApply();
    void Apply();
};
