/*
 * Runs an ally from its start to its break or its joy. Start registers it and launches the idle
 * loop; a contact here or a caller such as DotView leads to OnHit, which lets one hit through,
 * sets off the effects and leaves the loss and the hiding to BreakRoutine. OnCollisionEnter notes
 * the tag and frame of a contact so that the one-argument OnHit can name the cause.
 */
#include "game/tumbla/actors/AllianceView.h"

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

void AllianceView::Start()
{
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->AddAlliance(this);
    else
        engine::Debug::LogWarningf("AllianceView '{}': no game manager to register with", gameObject().name);
    // The handle is kept for OnWin: a loop still running would cross-fade an idle clip over the
    // joy clip.
    mIdleRoutine = StartCoroutine(IdleLoop());
    BreakPieces::Hide(breakContainer.Get());
}

void AllianceView::OnCollisionEnter(const engine::Collision& collision)
{
    engine::GameObject* other = collision.gameObject;
    if (!other)
        return;
    // Noted for every tag, even when this contact breaks nothing, since another caller may hit the
    // ally later in the same frame.
    mLastContactTag = other->tag;
    mLastContactFrame = engine::Time::frameCount;
    if (isDestroyWhenCollisionDotView &&
        (other->CompareTag("Dot") || other->CompareTag("Gear") || other->CompareTag("Door")))
        OnHit(0.0f, other->tag);
}

void AllianceView::OnHit(float time)
{
    // An older contact does not count: touched in frame 120 and hit in frame 121, the ally is
    // traced with an empty tag.
    OnHit(time, mLastContactFrame == engine::Time::frameCount ? std::string_view(mLastContactTag) : "");
}

void AllianceView::OnHit(float time, std::string_view by)
{
    Tumbla::GameManager* manager = Tumbla::GameManager::Instance;
    if ((manager && manager->StateResult() == RESULT::WIN) || !isAlive)
        return;
    // Cleared before the effects and the wait, so a second hit during either returns above and the
    // level is not lost twice.
    isAlive = false;
    engine::Trace::Emit("ally_break", {{"name", gameObject().name}, {"by", std::string(by)}});

    if (CameraShake* shake = CameraShake::Instance())
        shake->shakeDuration = SHAKE_DURATION;
    if (manager)
        manager->ShowRed();
    if (SoundManager::Instance)
        SoundManager::Instance->Play("Break", false, 1.0f, -1.0f);

    if (ControlPool* pool = ControlPool::Instance()) {
        // Without a manager the effect goes under the ally's parent, not the ally, whose
        // deactivation would hide it.
        engine::Transform* parent = manager ? &manager->transform() : transform().parent();
        if (engine::Transform* fx = pool->CreatePoolByType(parent, POOL_TYPE::CRASH_EGG)) {
            fx->gameObject().SetActive(true);
            fx->SetLocalScale(engine::Vector3::one());
            fx->SetPositionAndRotation(transform().position(), transform().rotation());
        }
    }
    if (Tumbla::Data::GetVibrateStatus() == 1)
        VibrationController::VibrateShort();

    // Must come before the ally is deactivated: Scatter detaches the container, which would
    // otherwise vanish with it.
    BreakPieces::Scatter(breakContainer.Get(), breaksElement);
    StartCoroutine(BreakRoutine(time));
}

engine::Routine AllianceView::BreakRoutine(float time)
{
    // The loss comes before the wait, so `time` delays only the deactivation.
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->OnLose();
    co_await engine::WaitForSeconds{time};
    gameObject().SetActive(false);
}

void AllianceView::OnWin()
{
    StopCoroutine(mIdleRoutine);
    if (anim && !listAnim.empty() && listAnim.back())
        anim->Play(listAnim.back()->name);
    StartCoroutine(LaughAfter(LAUGH_DELAY));
}

engine::Routine AllianceView::LaughAfter(float delay)
{
    co_await engine::WaitForSeconds{delay};
    if (SoundManager::Instance)
        SoundManager::Instance->Play("Laugh_Ally", false, 1.0f, -1.0f);
}

engine::Routine AllianceView::IdleLoop()
{
    // Idle clips are all but the last; with a single one it simply repeats.
    while (true) {
        // Converted to int before the subtraction, so an empty list gives -1 and not a huge
        // unsigned number. Four clips give 3, and Range then draws 0, 1 or 2.
        const int idleCount = static_cast<int>(listAnim.size()) - 1;
        if (anim && idleCount > 0) {
            int index = engine::Random::Range(0, idleCount);
            // Draws again until the clip differs from the last one. With one idle clip the index
            // would always match, so the count test keeps this from looping forever.
            while (idleCount > 1 && index == lastIndex)
                index = engine::Random::Range(0, idleCount);
            lastIndex = index;
            if (const auto& clip = listAnim[static_cast<size_t>(index)])
                anim->CrossFade(clip->name, CROSS_FADE);
        }
        // Outside the test above, so an ally without clips or animator still yields here and does
        // not spin.
        co_await engine::WaitForSeconds{IDLE_PERIOD};
    }
}
