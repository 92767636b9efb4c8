/*
 * Each activation starts a timer that hands the object back to ControlPool, so a reused effect is
 * timed afresh.
 */
#include "game/tumbla/actors/CrashEffect.h"

#include "game/core/ControlPool.h"

#include "engine/core/GameObject.h"

void CrashEffect::OnEnable()
{
    StartCoroutine(ReturnAfter(lifeTime));
}

engine::Routine CrashEffect::ReturnAfter(float seconds)
{
    co_await engine::WaitForSeconds{seconds};
    if (ControlPool* pool = ControlPool::Instance())
        pool->Remove(&gameObject());
}
