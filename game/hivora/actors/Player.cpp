/*
 * Carries a pet from its waiting state to its loss. Awake subscribes to the level's draw-complete
 * notice, which makes the body dynamic, and the first OnEnable builds the skin. Collisions then
 * choose a face status and record the hit, and SetAnimation turns that status into sound,
 * vibration, a broken skin and one delayed call to Lose. The status must be set before
 * SetAnimation runs, because it does nothing while the pet is idle.
 */
#include "game/hivora/actors/Player.h"

#include "game/hivora/actors/LevelController.h"
#include "game/hivora/flow/Data.h"
#include "game/hivora/flow/GameManager.h"
#include "game/hivora/screens/SoundController.h"

#include "game/core/Tag.h"
#include "game/core/Vibration.h"
#include "game/tumbla/actors/EnemyView.h"

#include "engine/animation/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;
using Hivora::GameManager;
using Hivora::GameStage;

namespace {

// Takes a pointer to a member of SoundController, so callers name a sound without fetching the
// controller; with no controller the call is silent.
void PlayEffect(SoundInfor SoundController::*entry)
{
    if (SoundController* sound = SoundController::Instance.Get())
        SoundController::PlaySoundEffect(sound->*entry);
}

} // namespace

void Player::Awake()
{
    mIsLose = false;
    if (!lvController)
        lvController = GetComponentInParent<LevelController>();
    // The level stores the callback, so it holds a Ref and checks that the pet still exists when
    // the wall is finished.
    if (lvController)
        lvController->SubscribeDrawComplete([self = Ref<Player>(this)] {
            if (Player* pet = self.Get())
                pet->MakeDynamic();
        });
}

void Player::OnEnable()
{
    // Without this guard, switching the pet off and on would instantiate a second skin over the
    // first.
    if (mLoaded)
        return;
    mLoaded = true;
    LoadPlayerSkin();
    // Passing false lifts any ignore rule, so layer 17 collides with layers 8 and 9 again. The
    // rule belongs to the layers and so reaches beyond this pet.
    Physics2D::IgnoreLayerCollision(17, 8, false);
    Physics2D::IgnoreLayerCollision(17, 9, false);
}

void Player::MakeDynamic()
{
    if (auto* body = GetComponent<Rigidbody2D>())
        body->SetBodyType(RigidbodyType2D::Dynamic);
}

// The first skin has to exist even when another one is chosen, because ChosenSkin falls back to
// it.
void Player::LoadPlayerSkin()
{
    if (skins.empty() || !skins[0]) {
        Debug::LogErrorf("Player '{}': no skin; the pet is invisible and cannot break", gameObject().name);
        return;
    }
    GameObject* skin = Instantiate(ChosenSkin(), &transform());
    if (!skin)
        return;
    skin->transform().SetLocalScale(Vector3::one());
    skin->transform().SetLocalPosition(Vector3::zero());
    mSkin = skin;
    // The animator is looked up on the skin's first child only; a skin without children leaves
    // mAnimator unset.
    if (skin->transform().childCount() > 0)
        mAnimator = skin->transform().GetChild(0).GetComponent<Animator>();
    SetAnimation();
}

// The skin the player picked in the shop ("game_skin"); the first one when the pick is not
// among this pet's skins.
GameObject* Player::ChosenSkin() const
{
    const int chosen = PlayerPrefs::GetInt(Hivora::Data::GAME_SKIN, 0);
    // Zero, a negative or too large index and an empty slot all end at the first skin; only a
    // non-zero pick is logged as missing.
    if (chosen > 0 && chosen < static_cast<int>(skins.size()) && skins[static_cast<size_t>(chosen)])
        return skins[static_cast<size_t>(chosen)].Get();
    if (chosen != 0)
        Debug::LogWarningf("Player '{}': no skin {}; wearing the first", gameObject().name, chosen);
    return skins[0].Get();
}

Vector2 Player::FirstTarget() const
{
    const Vector3 p = transform().position();
    return {p.x, p.y};
}

Vector2 Player::RandomTarget() const
{
    if (randomTarget.empty())
        return FirstTarget();
    // An entry that is set in the list but null also falls back to the pet's own position.
    const auto& target = randomTarget[static_cast<size_t>(Random::Range(0, static_cast<int>(randomTarget.size())))];
    if (!target)
        return FirstTarget();
    const Vector3 p = target->position();
    return {p.x, p.y};
}

// Marks the pet worried without a collision. It neither sets mIsLose nor records a hit here; the
// broken skin and the delayed loss follow from SetAnimation.
void Player::GetHit()
{
    _status = FaceStatus::worried;
    SetAnimation();
}

void Player::OnCollisionEnter2D(const Collision2D& collision)
{
    GameManager* game = GameManager::Instance.Get();
    // With no game manager the stage counts as idle, so a pet in a bare scene reacts until mIsLose
    // is set and then ignores further contacts. In a decided game every contact is ignored.
    const GameStage stage = game ? game->gameStage : GameStage::idle;
    if (stage == GameStage::win || stage == GameStage::lose || (stage == GameStage::idle && mIsLose))
        return;
    const GameObject* other = collision.collider ? &collision.collider->gameObject() : collision.gameObject;
    const std::string tag = other ? other->tag : std::string();
    if (tag == Tag::BEE) {
        _status = FaceStatus::hit;
        // Several bees can touch the pet in quick succession; the flag lets only the first one
        // play the bee sounds and be recorded.
        if (!mIsLose) {
            PlayEffect(&SoundController::BeeHit);
            PlayEffect(&SoundController::BeeHitDog);
            mIsLose = true;
            Hurt(tag);
        }
    } else if (tag == Tag::ENEMY || tag == Tag::THORN || tag == Tag::SPIDER) {
        // Ends tweens on the pet, such as the endless spin from RotatePet, so that they no longer
        // turn it after the contact.
        DOKill(transform());
        mIsLose = true;
        _status = FaceStatus::worried;
        Hurt(tag);
    } else if (tag == Tag::BOMB) {
        // A bomb hurts only in its blast, and the blast reaches pets by its own test.
        DOKill(transform());
    }
    // Reached for every tag, but an unhurt pet is still idle, so touching the wall or the ground
    // changes nothing.
    SetAnimation();
}

void Player::Hurt(const std::string& by)
{
    if (GameManager* game = GameManager::Instance.Get())
        game->RecordPetHit(gameObject().name, by);
}

// Both states play the same sound and vibration; a bee hit breaks the skin before them, anything
// else after them. An inactive pet gets only the sound and vibration: its skin stays whole and no
// loss is scheduled.
void Player::SetAnimation()
{
    if (_status == FaceStatus::idle)
        return;
    const bool active = gameObject().activeInHierarchy();
    auto breakSkin = [&] {
        // The view learns only whether a bee or some other hazard struck. Disabling mCollider
        // afterwards stops further contacts through that collider.
        if (EnemyView* view = mSkin ? mSkin->GetComponentInChildren<EnemyView>() : nullptr)
            view->OnHit(0.0f, _status == FaceStatus::hit ? Tag::BEE : "hazard");
        if (mCollider)
            mCollider->SetEnabled(false);
    };
    if (_status == FaceStatus::hit) {
        if (active)
            breakSkin();
        PlayEffect(&SoundController::DogHitenemy);
        if (Hivora::Data::VibrateOn())
            Vibration::Vibrate(100);
    } else {
        if (Hivora::Data::VibrateOn())
            Vibration::Vibrate(100);
        PlayEffect(&SoundController::DogHitenemy);
        if (!active)
            return;
        breakSkin();
    }
    // The flag is never cleared, so one pet schedules its loss once, however often it is struck
    // during the 0.5 s.
    if (active && !mLoseScheduled) {
        mLoseScheduled = true;
        StartCoroutine(IE_CallLoseAction(0.5f));
    }
}

Routine Player::IE_CallLoseAction(float time)
{
    co_await WaitForSeconds{time};
    if (GameManager* game = GameManager::Instance.Get())
        game->Lose();
}

// Turns without end at an even speed until the tween is killed, as OnCollisionEnter2D does on
// contact with a hazard.
void Player::RotatePet()
{
    DORotate(transform(), {0.0f, 0.0f, 359.0f}, 0.5f, RotateMode::FastBeyond360).SetLoops(-1).SetEase(Ease::Linear);
}
