/*
 * Contacts, neighbouring enemies and outside callers all arrive in OnHit(time, by), where isAlive
 * lets only the first hit through. That method plays the effects, scatters the pieces, starts the
 * delayed hide and, outside newMode, leaves the game manager's list before passing the hit on
 * through nearEnemy. The animation methods share isWin, which OnWin sets to silence the others,
 * and they find their clips by position in listAnim, with the last two slots reserved.
 */
#include "game/tumbla/actors/EnemyView.h"

#include "game/core/ControlPool.h"
#include "game/core/SoundManager.h"
#include "game/core/TumblaData.h"
#include "game/core/VibrationController.h"
#include "game/tumbla/actors/BreakPieces.h"
#include "game/tumbla/actors/CameraShake.h"
#include "game/tumbla/flow/GameManager.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Collision.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/Trace.h"

namespace {

constexpr const char* ENEMY_TAG = "Enemy";
constexpr const char* DOT_TAG = "Dot";

bool IsBreakingTag(const engine::GameObject& other)
{
    return other.CompareTag(DOT_TAG) || other.CompareTag("Gear") || other.CompareTag("Door");
}

} // namespace

void EnemyView::Start()
{
    if (!newMode) {
        if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
            manager->AddEnemy(this);
        else
            engine::Debug::LogWarningf("EnemyView '{}': no game manager to register with", gameObject().name);
    }
    BreakPieces::Hide(breakContainer.Get());
}

void EnemyView::OnCollisionEnter(const engine::Collision& collision)
{
    engine::GameObject* other = collision.gameObject;
    if (!other)
        return;
    // Recorded before anything can break, so that a plain OnHit(time) made later in this frame can
    // still name the toucher.
    mLastContactTag = other->tag;
    mLastContactFrame = engine::Time::frameCount;

    // This enemy breaks first, then the other one; a side that is already broken ignores its call
    // through isAlive.
    if (isDestroyWhenCollisionOtherEnemy && other->CompareTag(ENEMY_TAG)) {
        OnHit(0.0f, ENEMY_TAG);
        if (auto* otherEnemy = other->GetComponent<EnemyView>())
            otherEnemy->OnHit(0.0f, tag());
    }
    // With this flag off, a dot shows the crack but does not break the enemy, and a gear or door
    // has no effect here.
    if (isDestroyWhenCollisionDotView) {
        if (IsBreakingTag(*other)) {
            if (fxCrack)
                fxCrack->SetActive(true);
            OnHit(0.0f, other->tag);
        }
    } else if (other->CompareTag(DOT_TAG) && fxCrack) {
        fxCrack->SetActive(true);
    }
}

void EnemyView::OnHit(float time)
{
    // Comparing frames keeps the tag of an old contact out of the trace; without a match the name
    // is empty.
    OnHit(time, mLastContactFrame == engine::Time::frameCount ? std::string_view(mLastContactTag) : "");
}

void EnemyView::OnHit(float time, std::string_view by)
{
    if (!isAlive)
        return;
    // Cleared before the chain below runs, otherwise two enemies that list each other in nearEnemy
    // would call each other without end.
    isAlive = false;
    engine::Trace::Emit("enemy_break", {{"name", gameObject().name}, {"by", std::string(by)}});

    if (!newMode) {
        if (SoundManager::Instance)
            SoundManager::Instance->Play("Break", false, 1.0f, -1.0f);
        if (CameraShake* shake = CameraShake::Instance())
            shake->shakeDuration = SHAKE_DURATION;
    }

    if (ControlPool* pool = ControlPool::Instance()) {
        if (engine::Transform* fx = pool->CreatePoolByType(transform().parent(), POOL_TYPE::CRASH)) {
            fx->gameObject().SetActive(true);
            fx->SetLocalScale(engine::Vector3::one());
            fx->SetPositionAndRotation(transform().position(), transform().rotation());
        }
    }
    if (Tumbla::Data::GetVibrateStatus() == 1)
        VibrationController::VibrateShort();

    BreakPieces::Scatter(breakContainer.Get(), breaksElement);
    StartCoroutine(HideAfter(time));
    if (newMode)
        return;

    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->RemoveEnemy(this);
    // The chain runs inside this one call, so the delays do not add up: if A lists B and B lists
    // C, both B and C are given 0.1 s from now.
    for (const auto& near : nearEnemy)
        if (near)
            near->OnHit(NEAR_ENEMY_HIDE, ENEMY_TAG);
}

engine::Routine EnemyView::HideAfter(float time)
{
    co_await engine::WaitForSeconds{time};
    gameObject().SetActive(false);
}

std::string EnemyView::ClipState(int index) const
{
    // The range is tested first because a negative index cast to size_t would become a huge
    // offset.
    if (index < 0 || index >= static_cast<int>(listAnim.size()) || !listAnim[static_cast<size_t>(index)]) {
        engine::Debug::LogWarningf("EnemyView '{}': no clip at listAnim[{}]", gameObject().name, index);
        return {};
    }
    return listAnim[static_cast<size_t>(index)]->name;
}

void EnemyView::PlayAnimIdle()
{
    if (isWin || !anim)
        return;
    // Idle clips are all but the last two; with a single one it simply repeats.
    const int idleCount = static_cast<int>(listAnim.size()) - 2;
    // Two clips or fewer leave no idle clip; five clips give idleCount 3, with slot 3 for rotating
    // and slot 4 for laughing.
    if (idleCount <= 0)
        return;
    int index = engine::Random::Range(0, idleCount);
    // Draws again until the clip differs from the last one; with a single idle clip that would
    // never end, hence the idleCount test.
    while (idleCount > 1 && index == lastIndex)
        index = engine::Random::Range(0, idleCount);
    lastIndex = index;
    if (const std::string state = ClipState(index); !state.empty())
        anim->CrossFade(state, CROSS_FADE);
}

void EnemyView::PlayAnimRotate()
{
    if (isWin || !anim || listAnim.size() < 2)
        return;
    if (const std::string state = ClipState(static_cast<int>(listAnim.size()) - 2); !state.empty())
        anim->CrossFade(state, CROSS_FADE);
}

void EnemyView::CallOink()
{
    if (isWin || !anim)
        return;
    anim->Rebind();
    anim->Play("Oink");
}

void EnemyView::OnWin()
{
    isWin = true;
    if (anim && !listAnim.empty()) {
        anim->Rebind();
        if (const std::string state = ClipState(static_cast<int>(listAnim.size()) - 1); !state.empty())
            anim->Play(state);
    }
    if (SoundManager::Instance)
        SoundManager::Instance->Play("Laugh_Evil", false, 1.0f, -1.0f);
}
