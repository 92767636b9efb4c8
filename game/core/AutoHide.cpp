/*
 * Starts a delayed coroutine on each enable that deactivates the object.
 */
#include "game/core/AutoHide.h"

#include "game/core/MyUtils.h"

#include "engine/core/GameObject.h"

void AutoHide::OnEnable()
{
    StartCoroutine(MyUtils::DelayCallBackByTime([this] { gameObject().SetActive(false); }, HIDE_DELAY));
}
