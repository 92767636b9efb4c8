/*
 * Starts one delayed coroutine from Start, whose callback destroys the object that owns it.
 */
#include "game/core/AutoReleaseFX.h"

#include "game/core/MyUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"

void AutoReleaseFX::Start()
{
    StartCoroutine(MyUtils::DelayCallBackByTime([this] { engine::Destroy(&gameObject()); }, RELEASE_DELAY));
}
