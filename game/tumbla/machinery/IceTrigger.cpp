/*
 * Breaks the ice once, on the first collision that counts. OnCollisionEnter sets mIsTrigger before
 * it starts Break, so further hits during the delay do nothing; Break then frees the shards,
 * detaches the first child and switches the ice off.
 */
#include "game/tumbla/machinery/IceTrigger.h"

#include "game/core/AutoHide.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/Trace.h"

using namespace engine;

namespace Tumbla {

void IceTrigger::Awake()
{
    mIsTrigger = false;
    // The shards wait whole until the break; their hiding starts when they fall.
    if (autoHide)
        autoHide->SetEnabled(false);
}

void IceTrigger::OnCollisionEnter(const Collision& collision)
{
    if (!collision.gameObject)
        return;
    const GameObject& other = *collision.gameObject;
    Debug::Log(other.tag);
    if (mIsTrigger || other.CompareTag("Ice") || other.CompareTag("Enemy"))
        return;
    mIsTrigger = true;
    Trace::Emit("ice_break", {{"name", gameObject().name}, {"by", other.tag}});
    StartCoroutine(Break());
}

Routine IceTrigger::Break()
{
    if (anim)
        anim->SetTrigger("break");
    co_await WaitForSeconds{BREAK_DELAY};
    // An animator left on could keep writing transforms that physics is about to move.
    if (anim)
        anim->SetEnabled(false);
    for (const Ref<Rigidbody>& shard : ice) {
        if (!shard)
            continue;
        shard->SetUseGravity(true);
        shard->SetIsKinematic(false);
        // Shards fly up to 4 units a second to either side and mostly downwards; a z of 0 adds no
        // speed in depth.
        shard->SetVelocity({Random::Range(-4.0f, 4.0f), Random::Range(-4.0f, 1.0f), 0.0f});
    }
    // This precedes the switch-off because a child would go inactive together with the ice.
    if (transform().childCount() > 0)
        transform().GetChild(0).SetParent(nullptr, true);
    else
        Debug::LogWarningf("IceTrigger '{}': no piece to let go; the ice just goes", gameObject().name);
    gameObject().SetActive(false);
    if (autoHide)
        autoHide->SetEnabled(true);
}

} // namespace Tumbla
