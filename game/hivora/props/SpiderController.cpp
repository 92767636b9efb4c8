/*
 * Moves the spider by a chain of vertical tweens: Drop lowers it, the end of that tween starts
 * Climb, and a contact cuts the motion short and starts a climb from the current height. Drop
 * records the height that climbs return to. LateUpdate keeps the thread's lower end on the spider.
 */
#include "game/hivora/props/SpiderController.h"

#include "game/hivora/props/DrawCompleteHook.h"

#include "game/core/Tag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/services/Log.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

void SpiderController::Awake()
{
    if (lineRenderer)
        lineRenderer->SetPositionCount(2);
    mRig = GetComponent<Rigidbody2D>();
    SetBody(false);
    if (!CallOnDrawComplete(lvController, *this, &SpiderController::Drop))
        Debug::LogErrorf("SpiderController '{}': no level; the spider never drops", gameObject().name);
}

void SpiderController::LateUpdate()
{
    if (!lineRenderer)
        return;
    if (startPoint)
        lineRenderer->SetPosition(0, startPoint->position());
    lineRenderer->SetPosition(1, transform().position());
}

void SpiderController::SetBody(bool dynamic)
{
    if (mRig)
        mRig->SetBodyType(dynamic ? RigidbodyType2D::Dynamic : RigidbodyType2D::Static);
}

void SpiderController::Drop()
{
    // Where it hangs is taken now, not when it was made: the game scales and places the level
    // after its props wake, and the spider has stayed put on its static body since.
    mOldPosY = transform().position().y;
    SetBody(true);
    // Hanging at y = 3, it reaches -2 after 1.2 s at an even speed, and the callback then starts
    // the climb.
    DOMoveY(transform(), mOldPosY - DROP, DROP_TIME)
        .SetEase(Ease::Linear)
        .OnComplete([self = Ref<SpiderController>(this)] {
            if (SpiderController* spider = self.Get())
                spider->Climb(CLIMB_TIME, true);
        });
}

void SpiderController::Climb(float duration, bool freezeAtTop)
{
    Tween climb = DOMoveY(transform(), mOldPosY, duration);
    // Without freezeAtTop the body stays dynamic after the climb; a trigger contact asks for that,
    // a collision or a full drop does not.
    if (freezeAtTop)
        climb.OnComplete([self = Ref<SpiderController>(this)] {
            if (SpiderController* spider = self.Get())
                spider->SetBody(false);
        });
}

void SpiderController::OnCollisionEnter2D(const Collision2D& collision)
{
    Grab(collision.collider ? &collision.collider->gameObject() : collision.gameObject, CLIMB_TIME, true);
}

void SpiderController::OnTriggerEnter2D(Collider2D& other)
{
    Grab(&other.gameObject(), TRIGGER_CLIMB_TIME, false);
}

void SpiderController::Grab(GameObject* other, float climbTime, bool freezeAtTop)
{
    // The running drop or climb must end first, or it would go on writing the same height as the
    // new climb.
    DOKill(transform());
    Climb(climbTime, freezeAtTop);
    // The spider has already turned back at this point, so touching anything else only reverses
    // it.
    if (!other || (other->tag != Tag::DRAWING_OBJECT && other->tag != Tag::PET))
        return;
    if (auto* body = other->GetComponent<Rigidbody2D>())
        body->SetBodyType(RigidbodyType2D::Static);
    // The flag belongs to the level, so spiders that share the level share one catch. A later pet
    // or wall has been made static above but is not attached.
    if (!lvController || lvController->IsSpiderHit)
        return;
    // As a child of the spider, the catch follows its transform upward.
    other->transform().SetParent(&transform());
    lvController->IsSpiderHit = true;
}
