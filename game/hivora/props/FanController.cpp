/*
 * Pushes the listed bodies and the drawn wall with the same force in each physics step, while a
 * separate loop animates the wind picture. The loop starts when the wall is finished: each rise
 * calls LoopWind again on completion, and each pass restarts the fade.
 */
#include "game/hivora/props/FanController.h"

#include "game/hivora/flow/GameManager.h"
#include "game/hivora/props/DrawCompleteHook.h"
#include "game/hivora/props/FrameForce.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Log.h"
#include "engine/tween/TransformTweens.h"

#include <algorithm>

using namespace engine;

namespace Hivora {

void FanController::Awake()
{
    if (wind)
        wind->SetActive(false);
    if (!CallOnDrawComplete(lvController, *this, &FanController::LoopWind))
        Debug::LogErrorf("FanController '{}': no level; the wind never shows", gameObject().name);
}

void FanController::FixedUpdate()
{
    AddForceRigList();
    AddForceDrawObject();
}

void FanController::AddForceRigList()
{
    for (auto& body : playerRigLst)
        if (body)
            body->AddForce(PerStepForce(force));
}

void FanController::AddForceDrawObject()
{
    // The wall is looked up anew in each step, so it gets the push as soon as the game has one
    // with a body, and nothing happens before that.
    GameManager* game = GameManager::Instance.Get();
    GameObject* wall = game ? game->GetDrawObject() : nullptr;
    if (auto* body = wall ? wall->GetComponent<Rigidbody2D>() : nullptr)
        body->AddForce(PerStepForce(force));
}

void FanController::LoopWind()
{
    if (!wind)
        return;
    wind->SetActive(true);
    Transform& picture = wind->transform();
    picture.SetLocalPosition({0.0f, WIND_START_Y, 0.0f});
    DOLocalMoveY(picture, WIND_END_Y, WIND_RISE).OnComplete([self = Ref<FanController>(this)] {
        if (FanController* fan = self.Get())
            fan->LoopWind();
    });
    // The fade takes about 0.5 s (10 steps of 0.05 s) and the rise 0.7 s, so the old fade has
    // normally ended; stopping it keeps two fades from writing the same alpha when frames run
    // slow.
    StopAllCoroutines();
    StartCoroutine(IE_FadeWind());
}

Routine FanController::IE_FadeWind()
{
    constexpr int STEPS = 10;
    constexpr float START_ALPHA = 0.9f;
    constexpr float STEP_ALPHA = 0.1f;
    constexpr float STEP_TIME = 0.05f;
    Ref<SpriteRenderer> sprite = wind ? wind->GetComponent<SpriteRenderer>() : nullptr;
    if (!sprite)
        co_return;
    sprite->color = Color(1.0f, 1.0f, 1.0f, START_ALPHA);
    for (int i = 1; i <= STEPS; ++i) {
        co_await WaitForSeconds{STEP_TIME};
        // The sprite can be destroyed during the wait, so it is checked again after each one.
        if (!sprite)
            co_return;
        // Alpha goes 0.8, 0.7 and so on down to 0 at step 9; step 10 would give -0.1, hence the
        // clamp.
        sprite->color.a = std::max(0.0f, START_ALPHA - STEP_ALPHA * static_cast<float>(i));
    }
}

} // namespace Hivora
