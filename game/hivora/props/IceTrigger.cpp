/*
 * Sends collisions and trigger contacts alike through Touch, which lets the first accepted one
 * start a single break routine. That routine plays the animation and sound, waits, throws the
 * shards, waits again and deactivates them.
 */
#include "game/hivora/props/IceTrigger.h"

#include "game/hivora/screens/SoundController.h"

#include "game/core/Tag.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/services/Random.h"

using namespace engine;

namespace Hivora {

void IceTrigger::Awake()
{
    mIsTrigger = false;
}

void IceTrigger::OnCollisionEnter2D(const Collision2D& collision)
{
    Touch(collision.collider ? &collision.collider->gameObject() : collision.gameObject);
}

void IceTrigger::OnTriggerEnter2D(Collider2D& other)
{
    Touch(&other.gameObject());
}

void IceTrigger::Touch(const GameObject* other)
{
    // The flag is set before the routine starts and cleared only in Awake, so several contacts in
    // one step still give one break.
    if (mIsTrigger || !other || other->tag == Tag::MOUSE_DRAW)
        return;
    mIsTrigger = true;
    StartCoroutine(IE_Break());
}

Routine IceTrigger::IE_Break()
{
    if (anim)
        anim->SetTrigger("break");
    if (SoundController* sound = SoundController::Instance.Get())
        SoundController::PlaySoundEffect(sound->IceBreak);
    co_await WaitForSeconds{BREAK_DELAY};
    // An animator left running could keep writing the shards' poses over the motion physics gives
    // them.
    if (anim)
        anim->SetEnabled(false);
    for (auto& shard : ice) {
        if (!shard)
            continue;
        shard->SetGravityScale(1.0f);
        shard->SetBodyType(RigidbodyType2D::Dynamic);
        // Sideways speed lies between -4 and 4 and vertical speed between -4 and 1, so a shard may
        // hop up slightly before gravity wins.
        shard->SetVelocity({Random::Range(-4.0f, 4.0f), Random::Range(-4.0f, 1.0f)});
        if (auto* box = shard->GetComponent<BoxCollider2D>())
            box->SetEnabled(false);
    }
    co_await WaitForSeconds{SHARD_LIFETIME};
    for (auto& shard : ice)
        if (shard)
            shard->gameObject().SetActive(false);
}

} // namespace Hivora
