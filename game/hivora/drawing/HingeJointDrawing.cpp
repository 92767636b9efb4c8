/*
 * Ends a pen's movement at its first "player" contact: the collision handler saves the spot and
 * isHit, and Update then holds the body there every frame.
 */
#include "game/hivora/drawing/HingeJointDrawing.h"

#include "game/hivora/drawing/DrawingManager.h"

#include "game/core/Tag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TargetJoint2D.h"

using namespace engine;

void HingeJointDrawing::OnCollisionEnter2D(const Collision2D& collision)
{
    if (isHit || !collision.collider || !collision.collider->gameObject().CompareTag(Tag::PLAYER))
        return;
    const Vector3 p = transform().position();
    if (drawingMgr)
        drawingMgr->SetCollisionPoint(p);
    // From here on later contacts are ignored, so hitPos keeps the first touch.
    isHit = true;
    hitPos = {p.x, p.y};
    if (auto* joint = GetComponent<TargetJoint2D>())
        joint->SetEnabled(false);
}

void HingeJointDrawing::Update()
{
    if (!isHit)
        return;
    transform().SetPosition({hitPos.x, hitPos.y, 0.0f});
    // The body is moved and stopped too, so physics does not carry the pen away from hitPos.
    if (auto* body = GetComponent<Rigidbody2D>()) {
        body->SetPosition(hitPos);
        body->SetVelocity(Vector2::zero());
    }
}
