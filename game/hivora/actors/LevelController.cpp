/*
 * Runs one level from set-up to loss. Awake sets the ink limit, listens to the drawing manager and
 * places the side borders; a finished wall then sets off OnDrawCompleteHandler, which releases the
 * bees, wakes the pets and passes the notice on to the subscribers. DesTroyAll and HitFX belong to
 * the losing side: they hide objects and call the game manager's Lose after a delay. Authored
 * references are tested before use, so a template may leave them unset.
 */
#include "game/hivora/actors/LevelController.h"

#include "game/hivora/actors/BeeSpawnerController.h"
#include "game/hivora/actors/Player.h"
#include "game/hivora/drawing/DrawingManager.h"
#include "game/hivora/flow/Data.h"
#include "game/hivora/flow/GameManager.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/services/Log.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

void LevelController::Awake()
{
    // A positive limit already set on the drawing manager wins; the level's own amount fills in
    // only for zero or less.
    IsSpiderHit = false;
    // One ink amount per level: the drawing manager stops where the ink bar empties.
    if (draw && draw->lenghLimit <= 0.0f)
        draw->lenghLimit = LineLenghLimit;
    // The drawing manager keeps this callback, so it holds a Ref and looks the level up at call
    // time instead of keeping a bare pointer.
    if (draw)
        draw->SetCallbackDrawcomplete([self = Ref<LevelController>(this)](Transform*) {
            if (LevelController* level = self.Get())
                level->OnDrawCompleteHandler();
        });
    else
        Debug::LogErrorf("LevelController '{}': no drawing manager; the level cannot be drawn", gameObject().name);
    SetBorder();
    // A missing preference counts as 0, so a new player on the first level sees the hint.
    if (hint)
        hint->SetActive(PlayerPrefs::GetInt(Hivora::Data::CURRENT_LEVEL, 0) == 0);
    if (player.empty())
        Debug::LogErrorf("LevelController '{}': the level has no pets; its hives stay shut", gameObject().name);
}

void LevelController::OnEnable()
{
    // Later enables must not run Init again, since that would set isPlayerSound back to true after
    // PlayerDeadSound cleared it.
    if (mEnabledOnce)
        return;
    mEnabledOnce = true;
    Init();
}

void LevelController::SetBorder()
{
    const Camera* camera = Camera::main();
    if (!camera)
        return;
    // The screen's far corner in world units gives both places: a corner at (3, 5) puts one border
    // at x 3 and the other at x -3, both at y 5. The values are used as local positions, so they
    // match the screen edges while the level sits unscaled at the origin and the camera is centred
    // on x 0.
    const Vector3 corner =
        camera->ScreenToWorldPoint({static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), 0.0f});
    auto place = [&](GameObject* original, float x) {
        if (!original)
            return;
        GameObject* border = Instantiate(original, &transform());
        if (!border)
            return;
        border->transform().SetLocalScale(Vector3::one());
        border->transform().SetLocalPosition({x, corner.y, 0.0f});
    };
    place(borderLeft.Get(), corner.x);
    place(borderRight.Get(), -corner.x);
}

void LevelController::SubscribeDrawComplete(std::function<void()> callback)
{
    if (callback)
        mOnDrawComplete.push_back(std::move(callback));
}

// Runs inside the drawing manager's own completion loop. The number of subscribers is read before
// the loop, so one added by a callback waits for the next notice.
void LevelController::OnDrawCompleteHandler()
{
    SpawnBee();
    FreezePlayer();
    const size_t count = mOnDrawComplete.size();
    for (size_t i = 0; i < count; ++i)
        mOnDrawComplete[i]();
}

// Collects the living pets once and gives every hive the same list. The drawing manager is
// switched off even when no bee is released, so the level takes one wall either way.
void LevelController::SpawnBee()
{
    std::vector<Player*> pets;
    for (auto& pet : player)
        if (pet)
            pets.push_back(pet.Get());
    if (!pets.empty())
        for (auto& hive : beeSpawnLst)
            if (hive)
                hive->Spawn(countOfBeePerBeehive, pets);
    if (draw)
        draw->SetEnabled(false);
}

// Despite the name, this sets the bodies to Dynamic so that physics starts to move them. The flag
// governs this call only: pets that subscribed in Player::Awake turn dynamic through their own
// callback as well.
void LevelController::FreezePlayer()
{
    if (!isPlayerFreezeAfterDraw)
        return;
    for (auto& pet : player)
        if (pet)
            if (auto* body = pet->GetComponent<Rigidbody2D>())
                body->SetBodyType(RigidbodyType2D::Dynamic);
}

void LevelController::StopSpawnBee()
{
    for (auto& hive : beeSpawnLst)
        if (hive)
            hive->StopSpawn();
}

void LevelController::StopDraw()
{
    if (draw)
        draw->StopDraw();
}

void LevelController::ShowHint()
{
    if (hint)
        hint->SetActive(true);
}

void LevelController::HideHint()
{
    if (hint)
        hint->SetActive(false);
}

// Starts one fade routine per pet, and each of them calls Lose when its wait is over. Stopping the
// hives in the same call as RemoveAllBee keeps a running SpawnRoutine from adding bees after the
// removal.
void LevelController::DesTroyAll()
{
    for (auto& pet : player)
        if (pet)
            StartCoroutine(IE_FadeFX(&pet->gameObject()));
    if (Hivora::GameManager* game = Hivora::GameManager::Instance.Get())
        game->RemoveAllBee();
    StopSpawnBee();
    StartCoroutine(IE_Explosion());
}

void LevelController::HitFX(GameObject* hitObj)
{
    StartCoroutine(IE_FadeFX(hitObj));
}

// Hides the object at once, without a gradual fade, and reports the loss 0.5 s later. The routine
// runs on the level, not on the object it hides.
Routine LevelController::IE_FadeFX(Ref<GameObject> hitObj)
{
    if (hitObj)
        hitObj->SetActive(false);
    co_await WaitForSeconds{0.5f};
    if (Hivora::GameManager* game = Hivora::GameManager::Instance.Get())
        game->Lose();
}

Routine LevelController::IE_Explosion()
{
    std::string error;
    if (GameObject* original = Resources::LoadTemplate("Fx/FX_Explosion", error)) {
        if (GameObject* fx = Instantiate(original, transform().position(), Quaternion::identity()))
            fx->transform().SetLocalScale({3.0f, 3.0f, 3.0f});
    } else {
        Debug::LogWarningf("LevelController: no explosion effect: {}", error);
    }
    co_await WaitForSeconds{0.5f};
}

// Hangs the drawing on the first pet so that both turn together. One full turn takes 0.3 s and
// repeats without end; linear easing keeps the speed even where one loop meets the next.
void LevelController::RotatePlayer()
{
    Hivora::GameManager* game = Hivora::GameManager::Instance.Get();
    if (player.empty() || !player[0] || !game || !game->_drawObj)
        return;
    game->_drawObj->transform().SetParent(&player[0]->transform());
    DORotate(player[0]->transform(), {0.0f, 0.0f, 360.0f}, 0.3f, RotateMode::FastBeyond360)
        .SetLoops(-1)
        .SetEase(Ease::Linear);
}

// The used share of the level's ink: 3 units drawn out of 12 give 0.25. A limit of zero or less
// returns 0 instead of dividing by it, and the result is not capped at 1.
float LevelController::lenghProcess() const
{
    return draw && LineLenghLimit > 0.0f ? draw->lineLength / LineLenghLimit : 0.0f;
}

void LevelController::PlayerDeadSound()
{
    if (isPlayerSound)
        isPlayerSound = false;
}
