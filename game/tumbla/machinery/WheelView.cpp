/*
 * Keeps a wheel switched off until it begins active or is tapped, then hands it to physics. Start
 * registers the wheel with the manager, a tap runs OnActive and asks the manager to check the end,
 * and CheckEnd tells whether it has come to rest.
 */
#include "game/tumbla/machinery/WheelView.h"

#include "game/tumbla/actors/DotView.h"
#include "game/tumbla/flow/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Log.h"

bool WheelView::CheckEnd() const
{
    if (!rig)
        return false;
    // The speed stays squared: 0.03 gives 0.0009 and counts as rest, 0.04 gives 0.0016 and does
    // not.
    return rig->velocity().sqrMagnitude() <= REST_SQR_SPEED && isActive;
}

void WheelView::Start()
{
    ActiveItemView::Start();
    if (!rig)
        engine::Debug::LogWarningf("WheelView '{}': no rig; the level cannot end by rest", gameObject().name);
    // The sensor goes off before the isActive test, so a wheel that starts active gets it back
    // from OnActive.
    if (dotView)
        dotView->SetEnabled(false);
    if (isActive)
        OnActive();
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance) {
        manager->AddActiveItem(this);
        manager->AddWheel(this);
    }
}

void WheelView::SetUnActive()
{
    if (mesh)
        mesh->SetMaterial(unActiveMar);
}

void WheelView::OnActive()
{
    ActiveItemView::OnActive();
    if (mesh)
        mesh->SetMaterial(normalMar);
    if (dotView)
        dotView->SetEnabled(true);
    if (rig) {
        rig->SetUseGravity(true);
        rig->SetIsKinematic(false);
    }
}

void WheelView::OnTap()
{
    OnActive();
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->OnCheckEnd();
}
