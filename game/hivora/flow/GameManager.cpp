/*
 * Runs a level from loading to its result. Play resets the run's state, replaces the level under
 * rootLevel and subscribes to the controller's draw-complete signal; that signal starts a
 * countdown, which Update runs down before calling Win, while Lose can end the level sooner.
 * gameStage guards the outcome: once it is win or lose, neither method gives another result until
 * Play sets it back to playing. Ink use arrives through SetProcessDrawing as a fill from 1 down to
 * 0, and UpdateStar and GetStar both read it through InkLeft.
 */
#include "game/hivora/flow/GameManager.h"

#include "game/hivora/actors/BeeMovement.h"
#include "game/hivora/actors/LevelController.h"
#include "game/hivora/drawing/DrawingManager.h"
#include "game/hivora/flow/Data.h"
#include "game/hivora/screens/SoundController.h"
#include "game/hivora/screens/UINavigation.h"

#include "game/core/EventDispatcher.h"
#include "game/sdk/CollapsibleBanner.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/QV_Data.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/LineRenderer.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace engine;

namespace Hivora {

namespace {

void SetActive(GameObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}

bool TemplateExists(int number)
{
    return std::filesystem::exists(Resources::FileOf(GameManager::TemplatePath(number), ".json"));
}

} // namespace

// The button and event callbacks hold a Ref instead of a raw this and check it on each call, since
// either may fire when the manager is no longer there. The current level is looked up at that
// moment, so the callbacks need no renewal when Play swaps levels.
void GameManager::Awake()
{
    if (!Instance)
        Instance = this;
    gameStage = GameStage::idle;
    if (Button* button = hintButton ? hintButton->GetComponent<Button>() : nullptr)
        button->onClick.AddListener([self = Ref<GameManager>(this)] {
            if (GameManager* game = self.Get())
                game->ShowHint();
        });
    EventDispatcher::Instance()->RegisterListener(EventID::StartDraw, [self = Ref<GameManager>(this)](const std::any&) {
        if (GameManager* game = self.Get())
            if (LevelController* level = game->CurrentLevelController())
                level->HideHint();
    });
}

void GameManager::OnDestroy()
{
    if (Instance.Get() == this)
        Instance = nullptr;
}

std::string GameManager::TemplatePath(int number)
{
    return "Levels/Level-" + std::to_string(number);
}

// Maps a zero-based level index to a one-based template number. Indexes below 50 map directly, so
// index 12 gives Level-13. From 50 on, a random pick is saved under "level" + index, so replaying
// that index gives the same template; a saved 7 gives Level-8.
int GameManager::GetLevel(int index)
{
    index = std::clamp(index, 0, Data::TOTAL_LEVEL * 10);
    if (index >= Data::TEMPLATE_COUNT) {
        const std::string key = "level" + std::to_string(index);
        int value = PlayerPrefs::GetInt(key, 0);
        Debug::Logf("{}   {}", value, index);
        // A missing key reads as 0 and is drawn here, as is a stored value outside 1 to 49.
        if (value <= 0 || value >= Data::TEMPLATE_COUNT) {
            value = Random::Range(2, Data::TEMPLATE_COUNT);
            PlayerPrefs::SetInt(key, value);
        }
        index = std::min(value, Data::TEMPLATE_COUNT - 1);
    }
    int number = index + 1;
    if (TemplateExists(number))
        return number;
    // Shipped content holds every template; a partial or damaged folder still plays.
    int fallback = number - 1;
    // Steps down to the nearest lower template that exists: if 13 and 12 are missing, 11 is
    // played. The search stops at 1 without testing it, and the final max turns the 0 that follows
    // from a missing Level-1 back into 1.
    while (fallback > 1 && !TemplateExists(fallback))
        --fallback;
    Debug::LogWarningf("Hivora: no template '{}'; playing '{}' instead", TemplatePath(number), TemplatePath(fallback));
    return std::max(1, fallback);
}

LevelController* GameManager::CurrentLevelController() const
{
    return _currentLevel ? _currentLevel->GetComponent<LevelController>() : nullptr;
}

// Resets everything the last run left behind before loading, because Update, Win and Lose act on
// these fields. The draw limit is read from the level's controller at the end, once the level
// exists.
void GameManager::Play(int index, bool /*sendEvent*/)
{
    if (auto* banner = QuorvexSDK::CollapsibleBanner::Instance())
        banner->ReloadBanner(QuorvexSDK::QV_Data::GetBoolData("show_collapse_ingame"));
    if (auto* mediation = QuorvexSDK::MediationManager::Instance())
        mediation->ShowBanner(true);
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnGame();
    UINavigation* nav = UINavigation::Instance.Get();
    if (nav)
        nav->IsInHome = true;
    CanDraw = true;
    beeSpawn.clear();
    mIndexAmount = 0;
    // A length of 0 gives a full bar whatever limit the previous level left in mLenghLimit, so
    // this can run before the new limit is known.
    SetProcessDrawing(0.0f);
    if (SoundController* sound = SoundController::Instance.Get())
        SoundController::PlayBackgroundSound(&sound->BGGamePlayMusic, false);
    if (nav)
        nav->isShowResult = false;
    SetActive(hintButton.Get(), index > 0);
    for (auto& star : starLst)
        SetActive(star.Get(), true);
    PlayerPrefs::SetInt(Data::CURRENT_LEVEL, index);
    CanBackGame = true;
    if (tickImg)
        tickImg->gameObject().SetActive(false);
    _currentLevelIndex = index;
    _timeplayLevel = 0.0f;
    if (levelCountTxt)
        levelCountTxt->text = "关卡 " + std::to_string(index + 1);
    DestroyOldLevel();
    _isDrawnCompleted = false;
    mPetHit = false;
    ShowCountdown(false);
    _drawObj = nullptr;
    gameStage = GameStage::playing;

    const int number = GetLevel(index);
    const std::string path = TemplatePath(number);
    std::string error;
    GameObject* original = Resources::LoadTemplate(path, error);
    Trace::Emit("hivora_level_load", {{"index", index}, {"template", path}});
    if (!original) {
        Debug::LogErrorf("Hivora: level {} cannot load '{}': {}", index, path, error);
        return;
    }
    // The level wakes only once it has its final scale and place: a body's colliders are built
    // when it wakes and do not follow a later change of an ancestor's scale.
    GameObject* holder = rootLevel ? &rootLevel->gameObject() : nullptr;
    // The holder's own active flag is remembered so that the level is built under a sleeping
    // parent and the holder then returns to the state it had, even if that was inactive.
    const bool holderActive = holder && holder->activeSelf();
    if (holder)
        holder->SetActive(false);
    GameObject* level = Instantiate(original, rootLevel.Get());
    if (level) {
        level->transform().SetLocalScale({LEVEL_SCALE, LEVEL_SCALE, LEVEL_SCALE});
        level->transform().SetPosition(Vector3::zero());
    }
    if (holder)
        holder->SetActive(holderActive);
    if (!level)
        return;
    _currentLevel = level;
    LevelController* controller = level->GetComponent<LevelController>();
    if (!controller) {
        Debug::LogErrorf("Hivora: '{}' has no LevelController; nothing can be drawn", path);
        CanDraw = false;
        return;
    }
    // From here on SetProcessDrawing measures the ink against this level's limit; 0 or less means
    // the bar stays full.
    mLenghLimit = controller->LineLenghLimit;
    controller->SubscribeDrawComplete([self = Ref<GameManager>(this)] {
        if (GameManager* game = self.Get())
            game->OnDrawComplete();
    });
}

// Clears every child of rootLevel, not just the current level. The finished wall goes with it,
// since AddDrawObject parents the wall under the level.
void GameManager::DestroyOldLevel()
{
    if (!_currentLevel)
        return;
    _currentLevel = nullptr;
    if (!rootLevel)
        return;
    const auto& children = rootLevel->children();
    // Counting down from the last child keeps the remaining indexes valid if the list shrinks on
    // the way.
    for (size_t i = children.size(); i-- > 0;) {
        // Gone at the end of the frame; asleep until then, so nothing of it plays on.
        children[i]->gameObject().SetActive(false);
        Destroy(&children[i]->gameObject());
    }
}

// Starts the countdown that leads to Win. ReplayClick is cleared first because Win, Lose and the
// countdown's end all hold back while it is set.
void GameManager::OnDrawComplete()
{
    SetActive(hintButton.Get(), false);
    if (UINavigation* nav = UINavigation::Instance.Get())
        nav->ReplayClick = false;
    if (OnDrawCompleted)
        OnDrawCompleted();
    _isDrawnCompleted = true;
    ShowCountdown(true);
    _timeCountDown = COUNTDOWN;
    // No countdown value starts at -1, so the first frame always emits a trace, even if the
    // previous run ended on the same number.
    mShownCountdown = -1;
    Trace::Emit("draw_complete", {{"index", _currentLevelIndex}, {"inkLeft", InkLeft()}});
}

// Stops the stroke once the drawn line reaches its limit, runs the countdown after drawing and
// refreshes the stars. The countdown needs a UINavigation with IsInHome set, which Play does;
// without it the time stands still.
void GameManager::Update()
{
    _timeplayLevel += Time::deltaTime;
    if (CanDraw && _drawObj && lineLenghtLimitDrawing > 0.0f && GetLineLenght() >= lineLenghtLimitDrawing)
        if (LevelController* level = CurrentLevelController())
            if (level->draw)
                level->draw->StopDraw();
    UINavigation* nav = UINavigation::Instance.Get();
    if (_isDrawnCompleted && gameStage == GameStage::playing && nav && nav->IsInHome) {
        _timeCountDown -= Time::deltaTime;
        // The cast drops the fraction, so 2.7 shows 2. Values between 0 and -1 also show 0, so the
        // text does not reach -1 before the test below fires.
        const int shown = static_cast<int>(_timeCountDown);
        if (coundownTxt)
            coundownTxt->text = std::to_string(shown);
        if (shown != mShownCountdown) {
            mShownCountdown = shown;
            Trace::Emit("countdown", {{"value", shown}});
        }
        if (_timeCountDown < 0.0f && !nav->ReplayClick) {
            Win();
            // When Win returns without changing the stage, as after a recorded pet hit, this
            // spaces the next attempt about a second away instead of repeating it every frame.
            _timeCountDown = 1.0f;
        }
    }
    UpdateStar();
}

// Adds up the distances between neighbouring points, ignoring z, and also stores the sum in
// LineLenght. With no wall, no line or fewer than two points the result is 0.
float GameManager::GetLineLenght()
{
    float length = 0.0f;
    const LineRenderer* line = _drawObj ? _drawObj->GetComponent<LineRenderer>() : nullptr;
    if (line) {
        // The polyline is local to the wall, which sits in the scaled level: measure in world units.
        const Transform& space = line->transform();
        for (int i = 1; i < line->positionCount(); ++i) {
            const Vector3 a = space.TransformPoint(line->GetPosition(i - 1));
            const Vector3 b = space.TransformPoint(line->GetPosition(i));
            length += Vector2::Distance({a.x, a.y}, {b.x, b.y});
        }
    }
    LineLenght = length;
    return length;
}

// Takes the length drawn so far and turns it into the share of ink left: with a limit of 10, a
// length of 3 gives 0.7 and a length of 12 is clamped to 0. The result is kept in mFill as well,
// so InkLeft still works without a bar image.
void GameManager::SetProcessDrawing(float lenght)
{
    const float fill = mLenghLimit > 0.0f ? std::clamp(1.0f - lenght / mLenghLimit, 0.0f, 1.0f) : 1.0f;
    mFill = fill;
    if (processDrawImg)
        processDrawImg->SetFillAmount(fill);
}

float GameManager::InkLeft() const
{
    return processDrawImg ? processDrawImg->fillAmount() : mFill;
}

// Matches the stars on screen to the ink left, using the same two thresholds as GetStar, so the
// stars shown during play agree with the result. A fill exactly on a threshold still keeps the
// star.
void GameManager::UpdateStar()
{
    const float fill = InkLeft();
    // mIndexAmount counts the thresholds already passed, so each one plays its sound once per run.
    // The test for at most 1 keeps the index on the two thresholds and ends the sounds after the
    // second.
    if (mIndexAmount <= 1 && fill < mAmountArr[mIndexAmount]) {
        if (SoundController* sound = SoundController::Instance.Get())
            SoundController::PlaySoundEffect(sound->LoseStar);
        ++mIndexAmount;
    }
    auto star = [&](size_t i, bool on) {
        if (i < starLst.size())
            SetActive(starLst[i].Get(), on);
    };
    if (fill >= mAmountArr[0]) {
        for (size_t i = 0; i < starLst.size(); ++i)
            star(i, true);
        return;
    }
    // Below the first threshold the star at index 2 goes out, below the second the one at index 1
    // as well. Index 0 is never switched off here, matching the minimum of one star.
    if (fill < mAmountArr[1])
        star(1, false);
    star(2, false);
}

// Rates the run and also pays for it: 3 stars add 5 coins, 2 add 3 and 1 adds 1. Every call pays
// again, so use InkLeft to look at the ink without a reward.
int GameManager::GetStar()
{
    const float fill = InkLeft();
    int star = 1, coins = 1;
    if (fill >= mAmountArr[0]) {
        star = 3;
        coins = 5;
    } else if (fill >= mAmountArr[1]) {
        star = 2;
        coins = 3;
    }
    PlayerPrefs::SetInt(Data::GAME_COIN, PlayerPrefs::GetInt(Data::GAME_COIN, 0) + coins);
    return star;
}

// Keeps only the first hit of a run; Play clears the flag. Call it before Lose, which moves the
// stage away from playing. A recorded hit also bars Win from granting the level.
void GameManager::RecordPetHit(const std::string& pet, const std::string& by)
{
    if (gameStage != GameStage::playing || mPetHit)
        return;
    mPetHit = true;
    Trace::Emit("pet_hit", {{"pet", pet}, {"by", by}});
}

void GameManager::Win()
{
    CanBackGame = false;
    UINavigation* nav = UINavigation::Instance.Get();
    if (gameStage == GameStage::win || gameStage == GameStage::lose || (nav && nav->ReplayClick))
        return;
    if (mPetHit) {
        Debug::Log("Hivora: the countdown ran out after a pet was hit; the level is lost, not won");
        return;
    }
    // Set before the reward is paid, so a repeated call stops at the stage test above and cannot
    // pay coins twice.
    gameStage = GameStage::win;
    const int star = GetStar();
    const std::string key = Data::LEVEL_KEY + std::to_string(_currentLevelIndex);
    // Only a better result is written: 2 stars on a level that already has 3 leave the 3 in place.
    if (PlayerPrefs::GetInt(key, 0) < star)
        PlayerPrefs::SetInt(key, star);
    Data::UnlockNext(_currentLevelIndex);
    if (SoundController* sound = SoundController::Instance.Get())
        SoundController::PlaySoundEffect(sound->TickSound);
    ShowTick(tickWinSpr);
    ShowCountdown(false);
    EmitResult("WIN", star);
    if (nav)
        nav->ShowResultPanel(star);
}

// Ends the level without touching coins or saved stars. The first result stands: after a win, or
// while a replay click is pending, the call does nothing.
void GameManager::Lose()
{
    UINavigation* nav = UINavigation::Instance.Get();
    if (gameStage == GameStage::win || gameStage == GameStage::lose || (nav && nav->ReplayClick))
        return;
    CanBackGame = false;
    if (LevelController* level = CurrentLevelController())
        level->StopSpawnBee();
    gameStage = GameStage::lose;
    ShowTick(tickLoseSpr);
    ShowCountdown(false);
    EmitResult("LOSE", 0);
    if (nav)
        nav->ShowResultPanel(0);
}

void GameManager::EmitResult(const char* result, int stars)
{
    // GetLevel is asked again for the template number. For indexes from 50 on it finds the pick
    // that Play's call saved, so the trace names the same template.
    Trace::Emit("level_result", {{"result", result},
                                 {"level", _currentLevelIndex},
                                 {"playLevel", GetLevel(_currentLevelIndex)},
                                 {"mode", "Hivora"},
                                 {"stars", stars}});
}

void GameManager::ShowTick(const std::shared_ptr<Sprite>& sprite)
{
    if (!tickImg)
        return;
    // Without a sprite the image keeps the one it had and is still shown.
    if (sprite) {
        tickImg->sprite = sprite;
        tickImg->SetNativeSize();
    }
    tickImg->gameObject().SetActive(true);
    // The lambda holds its own handle to the image and tests it after the one-second wait.
    StartCoroutine(DelayCalback(
        [tick = tickImg] {
            if (tick)
                tick->gameObject().SetActive(false);
        },
        1.0f));
}

void GameManager::ShowCountdown(bool show)
{
    if (!coundownTxt)
        return;
    coundownTxt->gameObject().SetActive(show);
    // The text's parent is switched too, so whatever else sits under it appears and disappears
    // with the number.
    if (Transform* parent = coundownTxt->transform().parent())
        parent->gameObject().SetActive(show);
}

// Makes obj the wall that Update measures and SetStaticObject freezes, and moves it under the
// current level so that it is removed together with that level. Null clears the record; without a
// level the object keeps its parent.
void GameManager::AddDrawObject(GameObject* obj)
{
    _drawObj = obj;
    if (obj && _currentLevel)
        obj->transform().SetParent(&_currentLevel->transform());
}

void GameManager::SetStaticObject()
{
    if (_drawObj)
        if (auto* body = _drawObj->GetComponent<Rigidbody2D>())
            body->SetBodyType(RigidbodyType2D::Static);
}

Transform* GameManager::ParentOfDrawingObj() const
{
    return _currentLevel ? &_currentLevel->transform() : nullptr;
}

void GameManager::AddBee(GameObject* obj, BeeMovement* beeMove)
{
    if (obj)
        beeSpawn[obj] = beeMove;
}

// Takes the bee out of the register at once, which stops the sound effect when it was the last
// one, and leaves hiding it and showing the effect to the routine.
void GameManager::RemoveBee(GameObject* bee)
{
    if (!bee)
        return;
    beeSpawn.erase(bee);
    if (beeSpawn.empty())
        SoundController::StopSoundEffect();
    StartCoroutine(RemoveBeeRoutine(bee));
}

// Leaves beeSpawn as it is, so the map does not change during the loop; Play empties it.
void GameManager::RemoveAllBee()
{
    for (auto& [bee, move] : beeSpawn)
        StartCoroutine(RemoveBeeRoutine(bee));
}

Routine GameManager::RemoveBeeRoutine(Ref<GameObject> bee)
{
    if (!bee)
        co_return;
    // Read before the bee is hidden and used to place the effect, which hangs under the manager
    // and so stays visible while the bee is inactive.
    const Vector3 at = bee->transform().position();
    bee->SetActive(false);
    Ref<GameObject> fx;
    if (beeHitFX) {
        fx = Instantiate(beeHitFX.Get(), &transform());
        if (fx) {
            fx->transform().SetPosition(at);
            fx->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
        }
    }
    co_await WaitForSeconds{0.5f};
    // Tested again because the effect may have gone during the half second.
    if (fx)
        Destroy(fx.Get());
}

void GameManager::StopBeeSound()
{
    if (LevelController* level = CurrentLevelController())
        level->StopSpawnBee();
}

// The hint is the reward for a watched ad: nothing is shown when the ad does not succeed or there
// is no mediation. The level is looked up when the ad reports back, so the hint goes to the level
// current at that time.
void GameManager::ShowHint()
{
    if (SoundController* sound = SoundController::Instance.Get())
        sound->SoundButtonClick();
    QuorvexSDK::MediationManager* mediation = QuorvexSDK::MediationManager::Instance();
    if (!mediation)
        return;
    mediation->ShowRewarded(
        [self = Ref<GameManager>(this)](bool success) {
            GameManager* game = self.Get();
            if (!success || !game)
                return;
            if (LevelController* level = game->CurrentLevelController())
                level->ShowHint();
        },
        "hivora_hint");
}

// Lose checks the stage after the wait, so a level decided in the meantime keeps its result.
Routine GameManager::IE_CallLoseAction(float time)
{
    co_await WaitForSeconds{time};
    Lose();
}

// The action is taken by value so that the coroutine owns it through the wait; a reference could
// outlive the caller's temporary.
Routine GameManager::DelayCalback(std::function<void()> action, float senconds)
{
    co_await WaitForSeconds{senconds};
    if (action)
        action();
}

} // namespace Hivora
