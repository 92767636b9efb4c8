#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace Hivora {
class DrawingManager;
}

// A pen-tip body: when it touches a collider tagged "player" (the pet's sense collider) it
// tells the drawing manager to stop drawing there, lets go of its target joint and stays put.
class HingeJointDrawing final : public engine::MonoBehaviour
{
public:
    engine::Ref<Hivora::DrawingManager> drawingMgr;
    bool isHit = false;
    engine::Vector2 hitPos;

protected:
    void Awake() override { isHit = false; }
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
