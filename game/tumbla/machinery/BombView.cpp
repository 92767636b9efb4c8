/*
 * Carries a bomb from first contact to its blast. A qualifying collision records the object and
 * lights the fuse, Update counts the time, and Explode applies the effects once; a neighbour's
 * blast enters at Explode directly, without a fuse. The two contact lists filled by collisions
 * decide later who is pushed and who is broken. A coroutine then passes the blast on to the
 * neighbours and hides the bomb.
 */
#include "game/tumbla/machinery/BombView.h"

#include "game/core/SoundManager.h"
#include "game/core/TumblaData.h"
#include "game/core/VibrationController.h"
#include "game/tumbla/actors/EnemyView.h"
#include "game/tumbla/flow/GameManager.h"
#include "game/tumbla/machinery/BombAffectArea.h"
#include "game/tumbla/machinery/ElevatorView.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

#include <algorithm>

using namespace engine;

namespace {

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* object)
{
    return std::any_of(list.begin(), list.end(), [object](const Ref<GameObject>& r) { return r.Get() == object; });
}

void PlaySound(const char* name)
{
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->Play(name, false, 1.0f, -1.0f);
}

} // namespace

void BombView::Start()
{
    if (Tumbla::GameManager* manager = Tumbla::GameManager::Instance)
        manager->AddBomb(this);
    if (!fxFuse)
        Debug::LogWarningf("BombView '{}': no fxFuse; the fuse burns unseen", gameObject().name);
    for (const Ref<Transform>& item : nearItem)
        if (!item)
            Debug::LogWarningf("BombView '{}': a nearItem entry is missing; it is skipped", gameObject().name);
}

void BombView::WarnOnce(bool& warned, std::string_view what)
{
    if (!warned)
        Debug::LogWarningf("BombView '{}': {}", gameObject().name, what);
    warned = true;
}

void BombView::OnCollisionEnter(const Collision& collision)
{
    GameObject* other = collision.gameObject;
    if (!other || mExploded)
        return;
    if (other->CompareTag("Dot") || other->CompareTag("Wheel")) {
        // An object counts once, however often it bounces on the bomb: repeated contact neither
        // replays the fuse sound nor adds a second push at the blast.
        if (Contains(listCollision, other))
            return;
        listCollision.emplace_back(other);
        Debug::Log("va cham");
        LightFuse(other->tag);
    } else if (other->CompareTag("EnemyCeiling")) {
        if (Contains(listEnemy, other))
            return;
        listEnemy.emplace_back(other);
        LightFuse(other->tag);
        if (elevator)
            elevator->ChangeDirMoveWithDelay();
        else
            WarnOnce(mWarnedElevator, "lit by an enemy with no elevator to send back");
    }
}

void BombView::LightFuse(std::string_view by)
{
    // A second object touching a burning bomb replays the sound but leaves countTime alone and
    // sends no second trace. With a 1.5 s fuse, a touch at 1.0 s still leaves 0.5 s to go.
    const bool burning = isActive;
    isActive = true;
    PlaySound("Fuse");
    if (fxFuse)
        fxFuse->SetActive(true);
    if (!burning)
        Trace::Emit("bomb_fuse", {{"name", gameObject().name}, {"by", by}});
}

void BombView::Update()
{
    if (!isActive)
        return;
    countTime += Time::deltaTime;
    if (countTime >= timeCountExplosion)
        Explode("fuse");
}

void BombView::Explosion()
{
    Explode("neighbour");
}

void BombView::Explode(std::string_view by)
{
    if (mExploded)
        return;
    // Set before any effect, so bombs that list each other as neighbours cannot loop: when the
    // second one calls back, the first returns at the check above.
    mExploded = true;
    isActive = false;
    countTime = 0.0f;
    if (fxFuse)
        fxFuse->SetActive(false);
    const int blocking = LayerMask::NameToLayer("Blocking");
    // A negative index means the project has no such layer; the bomb then keeps the layer it has.
    if (blocking >= 0)
        gameObject().layer = blocking;
    Trace::Emit("bomb_explode", {{"name", gameObject().name}, {"by", by}});

    PlaySound("Bomb");
    const Vector3 at = transform().position();
    for (const Ref<GameObject>& object : listCollision) {
        Rigidbody* body = object ? object->GetComponent<Rigidbody>() : nullptr;
        if (!body)
            continue;
        const Vector3 away = object->transform().position() - at;
        // An object practically at the bomb's centre has no usable direction and gets no push. One
        // offset by (3, 4, 0) gets direction (0.6, 0.8, 0), so a force of 5000 becomes (3000,
        // 4000, 0).
        const Vector3 dir = away.magnitude() < 1e-5f ? Vector3::zero() : away.normalized();
        body->AddForce(dir * force);
    }
    for (const Ref<GameObject>& object : listEnemy) {
        // Having touched the bomb is not enough: the enemy may have moved away while the fuse
        // burned. At exactly 5 units it is spared.
        if (!object || Vector3::Distance(object->transform().position(), at) >= BLAST_RADIUS)
            continue;
        if (EnemyView* enemy = object->GetComponent<EnemyView>())
            enemy->OnHit(0.0f, "Bomb");
    }
    if (affectArea)
        affectArea->OnCheckAffect();
    else
        WarnOnce(mWarnedArea, "no affectArea; the blast opens no door");
    if (GameObject* fx = Resources::Load<GameObject>(FX_EXPLOSION)) {
        if (GameObject* shown = Instantiate(fx, at, Quaternion::identity()))
            shown->transform().SetLocalScale(Vector3::one());
    } else {
        Debug::LogWarningf("BombView '{}': no effect '{}'", gameObject().name, FX_EXPLOSION);
    }
    if (Tumbla::Data::GetVibrateStatus() == 1)
        VibrationController::VibrateLong();
    StartCoroutine(SetOffNeighbours());
}

Routine BombView::SetOffNeighbours()
{
    // The delay makes chains visible as a sequence: a neighbour bomb goes off 0.3 s after this
    // one, and that bomb's own neighbour at 0.6 s.
    co_await WaitForSeconds{NEIGHBOUR_DELAY};
    for (const Ref<Transform>& item : nearItem) {
        if (!item)
            continue;
        // A neighbour that is both bomb and enemy is treated as a bomb only; one that is neither
        // is passed over silently.
        if (BombView* bomb = item->gameObject().GetComponent<BombView>())
            bomb->Explosion();
        else if (EnemyView* enemy = item->gameObject().GetComponent<EnemyView>())
            enemy->OnHit(0.0f, "Bomb");
    }
    // Hiding comes last, so the bomb object stays present through the delay and until each
    // neighbour has been handled.
    gameObject().SetActive(false);
}
