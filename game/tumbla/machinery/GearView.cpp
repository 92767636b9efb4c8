/*
 * Holds the first dot drawn into the gear and takes over its body when the stroke ends. Start runs
 * Follow, which waits for the game manager to start and then registers the two drawing callbacks.
 * OnTriggerEnter fills `dot` during the stroke and OnDrawOnePoint empties it again. OnDrawComplete
 * ends the catching and parents the body to the gear, passing through TakeSwinging and
 * ReleaseSwinging if the gear does not spin.
 */
#include "game/tumbla/machinery/GearView.h"

#include "game/tumbla/actors/DotView.h"
#include "game/tumbla/drawing/DrawingManager.h"
#include "game/tumbla/flow/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/HingeJoint.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

using namespace engine;

void GearView::Start()
{
    startPos = transform().position();
    Tumbla::GameManager* manager = Tumbla::GameManager::Instance.Get();
    if (!manager || !manager->drawManager) {
        Debug::LogWarningf("GearView '{}': no drawing manager to follow; the gear catches nothing", gameObject().name);
        return;
    }
    StartCoroutine(Follow(manager));
}

Routine GearView::Follow(Ref<Tumbla::GameManager> manager)
{
    // The level's objects start before the game manager that made them; the gear's handlers must
    // run after the manager's, which gives the body its rigid body.
    while (manager && !manager->HasStarted())
        co_await nullptr;
    if (!manager)
        co_return;
    // The manager may call these after the gear is gone, so they test a Ref instead of using a
    // bare this.
    const Ref<GearView> self = this;
    manager->AddActionDrawComplete([self] {
        if (self)
            self->OnDrawComplete();
    });
    manager->AddActionDrawOnePoint([self] {
        if (self)
            self->OnDrawOnePoint();
    });
}

void GearView::Update()
{
    transform().SetPosition(startPos);
    if (dot && spinBar)
        spinBar->SetLocalEulerAngles({0.0f, 0.0f, -dot->localEulerAngles().z});
}

void GearView::OnTriggerEnter(Collider& other)
{
    if (isEndDraw || isSetJoin)
        return;
    if (other.gameObject().layer != LayerMask::NameToLayer("Dot"))
        return;
    isSetJoin = true;
    dot = &other.transform();
}

void GearView::OnDrawOnePoint()
{
    // Both fields are reset together: with isSetJoin left true, OnTriggerEnter would refuse the
    // next dot.
    dot = nullptr;
    isSetJoin = false;
}

void GearView::OnDrawComplete()
{
    isEndDraw = true;
    if (!dot) {
        if (!isSpin)
            if (HingeJoint* hinge = GetComponent<HingeJoint>())
                Destroy(hinge);
        return;
    }
    // A held bead stands for its body: the root carries the DotView.
    Transform* body = dot.Get();
    if (!body->gameObject().GetComponent<DotView>() && body->parent())
        body = body->parent();
    // From here on the bar turns against the whole body's rotation, no longer against the bead's.
    dot = body;
    Trace::Emit("gear_take", {{"name", gameObject().name}, {"spin", isSpin}});
    if (isSpin)
        body->SetParent(&transform(), true);
    else
        TakeSwinging(*body);
}

void GearView::TakeSwinging(Transform& body)
{
    // Read before the reparenting and set again on release, so whatever moves the body in between
    // does not change where its swing starts.
    const Vector3 at = body.position();
    body.SetParent(&transform(), true);
    Rigidbody* bodyRig = body.gameObject().GetComponent<Rigidbody>();
    if (bodyRig) {
        bodyRig->SetIsKinematic(true);
        bodyRig->SetVelocity(Vector3::zero());
        bodyRig->SetPosition(at);
    }
    if (spinBar) {
        spinBar->gameObject().SetActive(true);
        spinBar->SetAsLastSibling();
    }
    if (mesh)
        mesh->SetEnabled(false);
    if (bodyRig)
        StartCoroutine(ReleaseSwinging(bodyRig, at));
}

Routine GearView::ReleaseSwinging(Ref<Rigidbody> body, Vector3 at)
{
    co_await WaitForSeconds{RELEASE_DELAY};
    if (!body)
        co_return;
    body->SetIsKinematic(false);
    // Cleared after the body turns dynamic, so that it begins to swing from rest.
    body->SetVelocity(Vector3::zero());
    body->SetPosition(at);
}
