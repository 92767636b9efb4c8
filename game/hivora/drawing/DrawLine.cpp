/*
 * Decorates the stroke with dots, sound and vibration by listening to the drawing manager.
 * OnEnable registers three handlers: added points extend the trail, a discarded tap removes it,
 * and a finished wall takes it over. lastPos and startCircle link these steps: a zero lastPos
 * means that no trail has begun, and startCircle is the parent of the later dots.
 */
#include "game/hivora/drawing/DrawLine.h"

#include "game/hivora/drawing/DrawingManager.h"

#include "game/core/ControlPool.h"
#include "game/core/SoundManager.h"
#include "game/core/TumblaData.h"
#include "game/core/VibrationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

void DrawLine::OnEnable()
{
    // The manager appends its one-point and complete callbacks to lists, so registering again on a
    // later enable would run those handlers twice.
    if (mRegistered || !drawManager)
        return;
    mRegistered = true;
    Ref<DrawLine> self(this);
    drawManager->SetCallbackAddPosition([self](Vector3 pos) {
        if (DrawLine* line = self.Get())
            line->OnAddPosition(pos);
    });
    drawManager->SetCallbackDrawOnePoint([self] {
        if (DrawLine* line = self.Get())
            line->OnDrawOnePoint();
    });
    drawManager->SetCallbackDrawcomplete([self](Transform* wall) {
        if (DrawLine* line = self.Get())
            line->OnDrawComplete(wall);
    });
}

void DrawLine::OnAddPosition(Vector3 pos)
{
    if (lastPos.sqrMagnitude() < 1e-10f) {
        if (PlayerPrefs::GetInt(KEY_START_GAME, 0) != 1)
            PlayerPrefs::SetInt(KEY_START_GAME, 1);
        if (SoundManager* sound = SoundManager::Instance.Get())
            sound->Play("Draw", true, 1.0f, -1.0f);
        startCircle = CreateCircle(pos);
        if (startCircle)
            startCircle->gameObject().tag = "Dot";
        lastPos = pos;
    } else {
        // Walks towards the new point in steps of distance. With 0.1, going from x 1 to x 1.35
        // sets dots at 1.1, 1.2 and 1.3; lastPos stays at 1.3, so the remaining 0.05 counts
        // towards the next point. The test for a positive distance keeps the loop from running
        // forever.
        const Vector3 d = (pos - lastPos).normalized();
        while (distance > 0.0f && distance < (pos - lastPos).magnitude()) {
            lastPos = lastPos + d * distance;
            if (Transform* dot = CreateCircle(lastPos); dot && startCircle)
                dot->SetParent(startCircle.Get());
        }
    }
    // The count carries over between strokes, so the fourth point is counted from the last
    // vibration.
    if (++countVibrate >= 4) {
        countVibrate = 0;
        if (Tumbla::Data::GetVibrateStatus() == 1)
            VibrationController::VibrateSuperShort();
    }
}

// The dot joins this object's parent and is placed in world space first; only then is its local z
// overwritten, which gives all dots the same depth under that parent. Returns null when there is
// no pool or the pool yields nothing.
Transform* DrawLine::CreateCircle(Vector3 pos)
{
    ControlPool* pool = ControlPool::Instance();
    Transform* dot = pool ? pool->CreatePoolByType(transform().parent(), POOL_TYPE::DOT) : nullptr;
    if (!dot)
        return nullptr;
    dot->SetPosition(pos);
    const Vector3 local = dot->localPosition();
    dot->SetLocalPosition({local.x, local.y, -0.25f});
    return dot;
}

// Zeroing lastPos makes the next point count as a first one, with a new sound and a new
// startCircle. The later dots hang below the old circle and go with it.
void DrawLine::OnDrawOnePoint()
{
    lastPos = Vector3::zero();
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->StopSound("Draw");
    if (startCircle)
        Destroy(&startCircle->gameObject());
    startCircle = nullptr;
}

// Parenting only startCircle is enough to make the whole trail move with the wall. Deactivating
// the manager's object ends its updates, so no further stroke can start.
void DrawLine::OnDrawComplete(Transform* drawObj)
{
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->StopSound("Draw");
    if (startCircle && drawObj)
        startCircle->SetParent(drawObj);
    if (drawManager)
        drawManager->gameObject().SetActive(false);
}

// Adds to the manager's list, so the action runs along with the handler from OnEnable and does not
// replace it.
void DrawLine::AddActionDrawOnePoint(std::function<void()> action)
{
    if (drawManager)
        drawManager->SetCallbackDrawOnePoint(std::move(action));
}

void DrawLine::AddActionDrawComplete(std::function<void(Transform*)> action)
{
    if (drawManager)
        drawManager->SetCallbackDrawcomplete(std::move(action));
}
