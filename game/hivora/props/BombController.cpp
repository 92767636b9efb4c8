/*
 * Runs a bomb that stays fixed until the wall is finished, then falls, counts down and swells into
 * a blast. StartBomb starts the count, Update lowers it and calls ExplosionBomb, and the growth
 * tween ends in EndBlast, which decides whether the pets are hit. Two contacts cut this short: the
 * drawn wall touching the bomb while it swells smothers the blast, and an enemy touching it leads
 * to HitEnemy. mIsCountdown gates Update, and mIsExposion marks the swelling.
 */
#include "game/hivora/props/BombController.h"

#include "game/hivora/actors/Player.h"
#include "game/hivora/flow/Data.h"
#include "game/hivora/props/DrawCompleteHook.h"
#include "game/hivora/screens/SoundController.h"

#include "game/core/Tag.h"
#include "game/core/Vibration.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

namespace {

void PlayBombSound()
{
    if (SoundController* sound = SoundController::Instance.Get())
        SoundController::PlaySoundEffect(sound->BombExplosion);
}

} // namespace

void BombController::Awake()
{
    mRig = GetComponent<Rigidbody2D>();
    // A static body does not fall, so the bomb keeps its place while the player is still drawing.
    if (mRig)
        mRig->SetBodyType(RigidbodyType2D::Static);
    mIsCountdown = false;
    if (!CallOnDrawComplete(lvController, *this, &BombController::StartBomb))
        Debug::LogErrorf("BombController '{}': no level; the bomb never starts", gameObject().name);
}

void BombController::StartBomb()
{
    // The label's place beside the bomb is taken as the bomb starts to fall, in the placed level
    // (the game scales a level after its props wake).
    if (text)
        mLabelOffset = text->transform().position() - transform().position();
    mIsCountdown = true;
    mTime = COUNTDOWN;
    if (mRig)
        mRig->SetBodyType(RigidbodyType2D::Dynamic);
    mIsExposion = false;
}

void BombController::Update()
{
    if (!mIsCountdown)
        return;
    // The test comes before the subtraction, so the blast starts one update after the one that
    // took mTime below 0. The label drops the fraction: 2.9 shows as 2, and the last second shows
    // as 0.
    if (mTime < 0.0f) {
        ExplosionBomb();
        mTime = 0.0f;
        mIsCountdown = false;
    } else {
        mTime -= Time::deltaTime;
    }
    if (text) {
        text->transform().SetPosition(transform().position() + mLabelOffset);
        text->text = std::to_string(static_cast<int>(mTime));
    }
}

void BombController::ExplosionBomb()
{
    const Vector3 at = transform().position();
    if (GameObject* fx = Resources::Load<GameObject>(FX_EXPLOSION)) {
        if (GameObject* shown = Instantiate(fx, at, Quaternion::identity()))
            shown->transform().SetLocalScale(Vector3::one());
    } else {
        Debug::LogWarningf("BombController '{}': no effect '{}'", gameObject().name, FX_EXPLOSION);
    }
    if (bomb)
        bomb->SetActive(false);
    mIsExposion = true;
    if (text)
        text->gameObject().SetActive(false);
    if (mRig)
        mRig->SetBodyType(RigidbodyType2D::Kinematic);
    PlayBombSound();
    // The tween may outlast the bomb, so the callback holds a Ref and looks it up again instead of
    // keeping a bare this.
    DOScale(transform(), Vector3{BLAST_SCALE, BLAST_SCALE, 1.0f}, BLAST_TIME)
        .OnComplete([self = Ref<BombController>(this)] {
            if (BombController* spent = self.Get())
                spent->EndBlast(false);
        });
}

void BombController::EndBlast(bool smothered)
{
    SetColliderEnabled(false);
    mIsExposion = false;
    // A smothered blast needs no ray test. Otherwise the wall in front of a single pet is enough
    // to spare every pet in the level.
    const bool shielded = smothered || AnyPetShielded();
    Trace::Emit("hivora_bomb_blast", {{"bomb", gameObject().name}, {"shielded", shielded}});
    if (shielded || !lvController)
        return;
    for (auto& pet : lvController->GetAllPlayer())
        if (pet)
            pet->GetHit();
}

bool BombController::AnyPetShielded() const
{
    if (!lvController)
        return false;
    const Vector3 from3 = transform().position();
    const Vector2 from{from3.x, from3.y};
    for (auto& pet : lvController->GetAllPlayer()) {
        if (!pet)
            continue;
        const Vector3 to3 = pet->transform().position();
        const Vector2 toward{to3.x - from.x, to3.y - from.y};
        const float distance = toward.magnitude();
        if (distance <= 0.0f)
            continue;
        // The ray ends at the pet, so a wall behind it does not count. For a bomb at (0, 0) and a
        // pet at (3, 4) it runs 5 units along (0.6, 0.8).
        for (const RaycastHit2D& hit : Physics2D::RaycastAll(from, toward.normalized(), distance))
            if (hit.collider && hit.collider->gameObject().tag == Tag::DRAWING_OBJECT)
                return true;
    }
    return false;
}

void BombController::OnCollisionEnter2D(const Collision2D& collision)
{
    const GameObject* other = collision.collider ? &collision.collider->gameObject() : collision.gameObject;
    if (!other)
        return;
    if (mIsExposion && other->tag == Tag::DRAWING_OBJECT) {
        // The growth tween is stopped first, since its completion would call EndBlast again and
        // could still hit the pets.
        DOKill(transform());
        EndBlast(true);
    } else if (other->tag == Tag::ENEMY) {
        HitEnemy();
    }
}

void BombController::HitEnemy()
{
    // Clearing mIsCountdown keeps Update from exploding the bomb afterwards, and killing the tween
    // keeps a growth already under way from reaching EndBlast.
    mIsCountdown = false;
    mIsExposion = false;
    DOKill(transform());
    PlayBombSound();
    if (bomb)
        bomb->SetActive(false);
    if (text)
        text->gameObject().SetActive(false);
    SetColliderEnabled(false);
    if (lvController)
        lvController->DesTroyAll();
    if (Hivora::Data::VibrateOn())
        Vibration::Vibrate(100);
}

void BombController::SetColliderEnabled(bool enabled)
{
    if (auto* circle = GetComponent<CircleCollider2D>())
        circle->SetEnabled(enabled);
}
