/*
 * Runs one level from loading to its result. Awake resolves the play level to a template and
 * instantiates it; Start hooks up the stroke callbacks, through which sampled positions become
 * dots strung under the first one, startCircle. When the stroke ends, that object gets a DotView
 * and a Rigidbody and moves as one body, while the drawing manager is switched off. RemoveEnemy,
 * OnEnd or the timer in CheckEndGame then decides the level, and stateResult lets only the first
 * result through. PrepareNextLevel must map levels exactly as LoadLevelTemplate does, or it copies
 * the wrong template ahead.
 */
#include "game/tumbla/flow/GameManager.h"

#include "game/core/CONFIG.h"
#include "game/core/ControlPool.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameData.h"
#include "game/core/PlayGate.h"
#include "game/core/SoundManager.h"
#include "game/core/TumblaData.h"
#include "game/core/VibrationController.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/QV_Data.h"
#include "game/tumbla/actors/AllianceView.h"
#include "game/tumbla/actors/DotView.h"
#include "game/tumbla/actors/EnemyView.h"
#include "game/tumbla/drawing/DrawingManager.h"
#include "game/tumbla/flow/LevelInfo.h"
#include "game/tumbla/machinery/ActiveItemView.h"
#include "game/tumbla/machinery/BombView.h"
#include "game/tumbla/machinery/WheelView.h"
#include "game/tumbla/screens/HintView.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/CopiesAhead.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/FrameStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "engine/core/Time.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/Trace.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace engine;

namespace Tumbla {

namespace {

constexpr const char* KEY_START_GAME = "start_game";
constexpr const char* KEY_HINT_TUT = "hint_tut";
constexpr const char* SOUND_DRAW = "Draw";

SoundManager* Sound()
{
    return SoundManager::Instance.Get();
}

// Blank text gives an empty view. The result points into text and must not outlive it.
std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Levels count from 1, so zero and negative numbers are refused before any path is looked up.
bool TemplateExists(int level)
{
    return level >= 1 && Resources::TemplateExists(GameManager::TemplatePath(level));
}

// Null is dropped on entry, but a Ref can still become null later when its object is destroyed,
// which is why the loops over these lists test each element.
template <typename T> void Append(std::vector<Ref<T>>& list, T* item)
{
    if (item)
        list.emplace_back(item);
}

} // namespace

// ---- template choice --------------------------------------------------------------------

int GameManager::MapPlayLevel(int level, std::string_view data)
{
    // data is a comma-separated list whose nth entry names the template for play level n: with "4,
    // 7,+9", level 3 gives 9. A list that is too short, a blank entry or one that is not a whole
    // number leaves the level as it was.
    if (level < 1)
        return level;
    int index = 1;
    size_t start = 0;
    // index is the number of the entry that begins at start. Running out of commas before index
    // reaches level means the list has no such entry.
    while (index < level) {
        const size_t comma = data.find(',', start);
        if (comma == std::string_view::npos)
            return level;
        start = comma + 1;
        ++index;
    }
    const size_t end = data.find(',', start);
    const std::string_view entry =
        Trim(data.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    std::string_view digits = entry;
    // from_chars accepts a minus sign but no plus sign, so a leading plus is taken off first.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    int mapped = 0;
    const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), mapped);
    // rest has to reach the end of the entry, otherwise "7a" would pass as 7. A number too large
    // for int is reported through error.
    if (error != std::errc() || rest != digits.data() + digits.size() || digits.empty())
        return level;
    return mapped;
}

std::string GameManager::TemplatePath(int level)
{
    return "Level/Level " + std::to_string(level);
}

// Walks down from a missing level to the nearest lower one that has a template: if 8 and 7 are
// missing and 6 exists, 8 gives 6, provided TOTAL_LEVEL is at least 6. Starting no higher than
// TOTAL_LEVEL bounds the search for a huge number. When nothing is found it returns 1 without
// knowing that 1 exists, so the caller must still check the load.
int GameManager::ResolveTemplateLevel(int level)
{
    if (TemplateExists(level))
        return level;
    int fallback = std::min(level - 1, CONFIG::TOTAL_LEVEL);
    while (fallback >= 1 && !TemplateExists(fallback))
        --fallback;
    if (fallback < 1)
        fallback = 1;
    Debug::LogError(fmt::format("GameManager: no level template '{}'; playing '{}' instead", TemplatePath(level),
                                TemplatePath(fallback)));
    return fallback;
}

namespace {

// The pool object of the next GamePlay scene, or one with the same pools: this scene's (both come
// from one scene file), else that of the scene built ahead (the loading screen's background load).
const ControlPool* NextScenePools()
{
    if (const ControlPool* pools = FindObjectOfType<ControlPool>())
        return pools;
    for (const GameObject* root : SceneLoader::BuiltAheadRoots(UIManager::SCENE_GAMEPLAY))
        if (const ControlPool* pools = root->GetComponentInChildren<ControlPool>(true))
            return pools;
    return nullptr;
}

} // namespace

void GameManager::PrepareNextLevel()
{
    const int next =
        MapPlayLevel(Data::GetPlayLevel(), QuorvexSDK::QV_Data::GetStringData(KEY_REMOTE_DATA).value_or(""));
    // What the next scene instantiates as it loads, copied ahead: the level and its pools.
    std::vector<TemplateCopies> copies;
    // A mapped level without a template is simply not copied ahead; the fallback is chosen later,
    // in LoadLevelTemplate.
    if (GameObject* source = TemplateExists(next) ? Resources::Load<GameObject>(TemplatePath(next)) : nullptr)
        copies.push_back({source, 1});
    if (const ControlPool* pools = NextScenePools())
        for (const ItemPool& item : pools->listPool)
            if (item.go)
                copies.push_back({item.go, item.number});
    std::vector<const GameObject*> originals;
    for (const TemplateCopies& c : copies)
        originals.push_back(c.original.Get());
    CopiesAhead::KeepOnly(originals);
    // Without a live manager there is no object to run the coroutine on, so the copies are made
    // within this call and the scene is not built ahead.
    if (Instance)
        Instance->StartCoroutine(Instance->CopyAheadSoon(std::move(copies)));
    else
        for (const TemplateCopies& c : copies)
            CopiesAhead::Make(*c.original, c.count);
    // The sounds every level plays (its stroke, its breaks, its win), decoded now rather than on
    // the frame that first plays them: a stroke often starts on the frame the level loads. Quiet:
    // a missing one is told when it is played.
    for (const char* sound : {SOUND_DRAW, "Break", "Win"}) {
        std::string error;
        Resources::TryLoad<AudioClip>(std::string("Sounds/") + sound, error);
    }
}

// From the next frame on, one piece a frame: the frame that asked has read the level's template
// already, the scene is the biggest piece, and the dots' pool alone is a hundred and more copies.
Routine GameManager::CopyAheadSoon(std::vector<TemplateCopies> copies)
{
    // copies is a by-value parameter because the routine goes on after PrepareNextLevel has
    // returned and its own vector is gone.
    co_await nullptr;
    SceneManager::BuildAhead(UIManager::SCENE_GAMEPLAY);
    for (const TemplateCopies& c : copies) {
        co_await nullptr;
        // Frames pass between the pieces, so the original is tested again right before it is
        // copied.
        if (c.original)
            CopiesAhead::Make(*c.original, c.count);
    }
}

namespace {

bool HintButtonShown()
{
    const UIManager* ui = UIManager::Instance.Get();
    return ui && ui->IsButtonHintActive();
}

} // namespace

// ---- lifecycle --------------------------------------------------------------------------------

void GameManager::Awake()
{
    // Instance and the emptied lists have to be in place before LoadLevelTemplate: an actor that
    // registers while the level is being instantiated would otherwise miss this manager or be
    // wiped out by the clears.
    Instance = this;
    listEnemy.clear();
    listAlliance.clear();
    listActiveItem.clear();
    listBomb.clear();
    listWheel.clear();
    EventDispatcher::Instance()->RegisterListener(EventID::StartDraw, [](const std::any&) {});
    LoadLevelTemplate();
    Time::timeScale = PlayGate::IsPaused() ? 0.0f : 1.0f;
    StartCoroutine(ShowBannerLater());
}

void GameManager::LoadLevelTemplate()
{
    // A non-zero level set beforehand overrides the saved play level. Both go through the mapping,
    // and level is then overwritten with the number of the template really used, which
    // CheckEndGame later takes as its table index.
    const int playLevel = level == 0 ? Data::GetPlayLevel() : level;
    const int mapped = MapPlayLevel(playLevel, QuorvexSDK::QV_Data::GetStringData(KEY_REMOTE_DATA).value_or(""));
    level = ResolveTemplateLevel(mapped);
    GameObject* source = Resources::Load<GameObject>(TemplatePath(level));
    // A template may exist and still fail to load, so level 1 gets a try. If 1 was the one that
    // failed, there is nothing left to fall back on.
    if (!source && level != 1) {
        Debug::LogError(
            fmt::format("GameManager: '{}' did not load; playing '{}'", TemplatePath(level), TemplatePath(1)));
        level = 1;
        source = Resources::Load<GameObject>(TemplatePath(level));
    }
    if (!source) {
        Debug::LogError("GameManager: no level template could be loaded; the scene runs without a level");
        return;
    }
    GameObject* instance = Instantiate(source, Vector3::zero(), Quaternion::identity());
    if (!instance)
        return;
    // Only the sign of the template's x scale is kept, so a mirrored level stays mirrored: an x of
    // -2.5 gives (-1, 1, 1), and 0.8 gives (1, 1, 1).
    const Vector3 scale = source->transform().localScale();
    instance->transform().SetLocalScale({scale.x < 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f});
    Trace::Emit("level_load", {{"level", level}, {"template", TemplatePath(level)}, {"playLevel", playLevel}});
}

void GameManager::Start()
{
    if (DrawingManager* drawing = drawManager.Get()) {
        // The drawing manager never removes a callback, so the lambdas hold a Ref and test it; a
        // raw this could dangle once this manager is destroyed.
        const Ref<GameManager> self = this;
        drawing->SetCallbackAddPosition([self](Vector3 pos) {
            if (self)
                self->OnAddPosition(pos);
        });
        drawing->SetCallbackDrawOnePoint([self] {
            if (self)
                self->OnDrawOnePoint();
        });
        drawing->SetCallbackDrawcomplete([self] {
            if (self)
                self->OnDrawComplete();
        });
    } else {
        Debug::LogError("GameManager: no drawManager; strokes will not reach the level");
    }
    StartCoroutine(EnemyIdle());
}

void GameManager::OnDestroy()
{
    // Another manager may have taken Instance in its Awake before this one is destroyed, and
    // clearing it unconditionally would cut that one off.
    if (Instance.Get() == this)
        Instance = nullptr;
}

Routine GameManager::ShowBannerLater()
{
    co_await WaitForSeconds{2.0f};
    if (auto* mediation = QuorvexSDK::MediationManager::Instance())
        mediation->ShowBanner(true);
}

// ---- actors -----------------------------------------------------------------------------------------

void GameManager::AddEnemy(EnemyView* enemyView)
{
    Append(listEnemy, enemyView);
}
void GameManager::AddAlliance(AllianceView* allianceView)
{
    Append(listAlliance, allianceView);
}
void GameManager::AddBomb(BombView* bomb)
{
    Append(listBomb, bomb);
}
void GameManager::AddWheel(WheelView* wheel)
{
    Append(listWheel, wheel);
}
void GameManager::AddActiveItem(ActiveItemView* item)
{
    Append(listActiveItem, item);
}

void GameManager::ActiveItem(ActiveItemView*)
{
    // The item itself is not needed, since OnCheckEnd goes through the whole list for any that are
    // still inactive.
    OnCheckEnd();
}

void GameManager::RemoveEnemy(EnemyView* enemyView)
{
    const auto it = std::find_if(listEnemy.begin(), listEnemy.end(),
                                 [enemyView](const Ref<EnemyView>& e) { return e.Get() == enemyView; });
    // An enemy removed twice, or never added, stops here, so only a real removal that empties the
    // list wins. That win comes at once, without waiting for the body to rest or the timer to run
    // out.
    if (it == listEnemy.end())
        return;
    listEnemy.erase(it);
    if (listEnemy.empty())
        OnWin();
}

int GameManager::EnemiesLeft() const
{
    return static_cast<int>(listEnemy.size());
}

// ---- drawing ---------------------------------------------------------------------------------------

void GameManager::AddActionDrawComplete(std::function<void()> action)
{
    // Callbacks fire in registration order: an action added after Start runs once this manager's
    // own OnDrawComplete is through, one added earlier runs before it.
    if (drawManager)
        drawManager->SetCallbackDrawcomplete(std::move(action));
}

void GameManager::AddActionDrawOnePoint(std::function<void()> action)
{
    if (drawManager)
        drawManager->SetCallbackDrawOnePoint(std::move(action));
}

// The first position of a stroke creates the root dot, and later ones extend the row from lastPos.
// mHasStartDot tells the two cases apart; OnDrawOnePoint clears it, so the press after a tap
// starts over with a new root.
void GameManager::OnAddPosition(Vector3 pos)
{
    pos = DrawingManager::ClampToPlayableArea(pos);
    if (!mHasStartDot) {
        mHasStartDot = true;
        if (HintView* hint = HintView::Instance.Get())
            hint->Hide(false);
        if (SoundManager* sound = Sound())
            sound->Play(SOUND_DRAW, true, 1.0f, -1.0f);
        mDotCount = 0;
        mWarnedDotLimit = false;
        Gauges::Set("dots", 0);
        startCircle = CreateCircle(pos);
        if (startCircle) {
            // CheckEnd looks for this tag on the touching collider's own object.
            startCircle->gameObject().tag = "Dot";
            CreateColliderDot(*startCircle, Vector3::zero());
        }
        lastPos = pos;
        PlayerPrefs::SetInt(KEY_START_GAME, 1);
        // The hint tutorial's stored state goes from 0 to 1 in OnLose, if the hint button was
        // showing, and from 1 to 2 here on the next stroke. At 2 neither place acts any more.
        if (PlayerPrefs::GetInt(KEY_HINT_TUT, 0) == 1 && HintButtonShown()) {
            PlayerPrefs::SetInt(KEY_HINT_TUT, 2);
            if (UIManager* ui = UIManager::Instance.Get())
                ui->ActiveHintTut(false);
        }
    } else if (distance > 0.0f) {
        // The dot count divides by distance, so zero or less must not get this far; the stroke
        // then stays a single dot.
        LayDotsTowards(pos);
    }
    // Gives one short vibration per four positions.
    if (++countVibrate >= 4) {
        countVibrate = 0;
        if (Data::GetVibrateStatus() == 1)
            VibrationController::VibrateSuperShort();
    }
}

void GameManager::LayDotsTowards(Vector3 pos)
{
    // Dots go every `distance` from the last one while more than `distance` is left. The count
    // is worked out first, in doubles, and each dot placed from the same start: adding steps to
    // a float position stalls far from the origin, and the loop would never end.
    const double dx = static_cast<double>(pos.x) - lastPos.x, dy = static_cast<double>(pos.y) - lastPos.y,
                 dz = static_cast<double>(pos.z) - lastPos.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double step = distance;
    // Written as a negation so that a NaN length leaves here too. length is a divisor further
    // down.
    if (!(length > 1e-5) || !std::isfinite(length))
        return;
    // With a step of 0.25, a length of 1.0 gives 4 - 1 = 3 dots, at 0.25, 0.5 and 0.75, and a
    // length of 1.1 gives 4, the last at 1.0. Subtracting 1e-9 keeps a quotient that rounding
    // pushed just above a whole number from adding a dot. The remainder is not lost: lastPos stays
    // at the last dot, and the next call measures from there.
    long long wanted = static_cast<long long>(std::ceil(length / step - 1e-9)) - 1;
    // mDotCount includes the root dot. Once the body is full, room is 0, the loop below does not
    // run and lastPos stays put; the warning comes once per stroke.
    const long long room = MAX_DOTS - mDotCount;
    if (wanted > room) {
        if (!mWarnedDotLimit) {
            mWarnedDotLimit = true;
            Debug::LogWarning(fmt::format("GameManager: the stroke has {} dots, as many as one body takes; the rest "
                                          "of it lays none",
                                          MAX_DOTS));
        }
        wanted = std::max(0LL, room);
    }
    const Vector3 start = lastPos;
    for (long long k = 1; k <= wanted; ++k) {
        const double along = step * static_cast<double>(k) / length;
        lastPos = {static_cast<float>(start.x + dx * along), static_cast<float>(start.y + dy * along),
                   static_cast<float>(start.z + dz * along)};
        Transform* dot = CreateCircle(lastPos);
        if (!dot || !startCircle)
            break;
        // Parenting has to come before the local position is read: only then is it the dot's
        // offset from startCircle, which CreateColliderDot needs as the capsule's centre.
        dot->SetParent(startCircle.Get(), true);
        CreateColliderDot(*dot, dot->localPosition());
    }
}

// Takes a dot from the pool, places it and applies the player's skin. Null means there was no pool
// or no dot; mDotCount is then unchanged and the caller has to go without.
Transform* GameManager::CreateCircle(Vector3 pos)
{
    ControlPool* pool = ControlPool::Instance();
    Transform* dot = pool ? pool->CreatePoolByType(&transform(), POOL_TYPE::DOT) : nullptr;
    if (!dot) {
        Debug::LogError("GameManager: the pool gave no dot; the stroke lays none here");
        return nullptr;
    }
    dot->SetPosition(pos);
    if (MeshRenderer* renderer = dot->gameObject().GetComponentInChildren<MeshRenderer>()) {
        const auto& skins = GameData::ShopConfig();
        const int skin = Data::GetSkinPlayer();
        // Skins are numbered from 1, so skin 3 uses skins[2]. A number outside the list leaves the
        // dot with the material it came with.
        if (skin >= 1 && skin <= static_cast<int>(skins.size()))
            renderer->SetMaterial(skins[static_cast<size_t>(skin - 1)].mar);
        else
            Debug::LogWarning(fmt::format("GameManager: skin {} is not in the shop configuration", skin));
    }
    // Traced before the increment, so the root dot has index 0.
    Trace::Emit("dot", {{"index", mDotCount}, {"x", pos.x}, {"y", pos.y}});
    ++mDotCount;
    Gauges::Set("dots", mDotCount);
    return dot;
}

const PhysicMaterial& GameManager::BodyMaterial() const
{
    const LevelInfo* info = LevelInfo::Instance.Get();
    // Half friction serves as the default twice: for a level without LevelInfo and for a type with
    // no case of its own.
    if (!info)
        return physicHalfFriction;
    switch (info->frictionType) {
    case FRICTION_TYPE::FULL_FRICTION:
        return physicFriction;
    case FRICTION_TYPE::NO_FRICTION:
        return physicNoFriction;
    default:
        return physicHalfFriction;
    }
}

void GameManager::CreateColliderDot(Transform& dot, Vector3 center)
{
    if (!startCircle)
        return;
    // The level's friction reaches every collider of the body, each dot's own and the extra
    // capsules alike: on one collider alone the others would hold a frictionless body on a slope.
    const PhysicMaterial& material = BodyMaterial();
    for (Collider* collider : dot.gameObject().GetComponentsInChildren<Collider>(true))
        collider->SetSharedMaterial(material);
    LevelInfo* info = LevelInfo::Instance.Get();
    if (info && info->isCreateCollider) {
        // The capsule is added to startCircle and not to the dot, so center is in startCircle's
        // local space: zero for the root, the dot's local position for the others.
        auto& capsule = startCircle->gameObject().AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.15f);
        capsule.SetHeight(2.0f);
        capsule.SetDirection(2);
        capsule.SetCenter(center);
        capsule.SetSharedMaterial(material);
    }
}

void GameManager::OnDrawOnePoint()
{
    // Undoes the first branch of OnAddPosition. Unlike OnDrawComplete it leaves the drawing
    // manager active, so a tap does not use up the level's stroke.
    lastPos = Vector3::zero();
    mHasStartDot = false;
    if (SoundManager* sound = Sound())
        sound->StopSound(SOUND_DRAW);
    if (startCircle)
        Destroy(&startCircle->gameObject());
    startCircle = nullptr;
}

void GameManager::OnDrawComplete()
{
    if (SoundManager* sound = Sound())
        sound->StopSound(SOUND_DRAW);
    // Must happen before either call of OnCheckEnd below, which starts no timer while this object
    // is active. It also prevents another stroke for as long as the object stays off.
    if (drawManager)
        drawManager->gameObject().SetActive(false);
    if (!startCircle) {
        Debug::LogWarning("GameManager: the stroke ended without a dot body");
        OnCheckEnd();
        return;
    }
    GameObject& body = startCircle->gameObject();
    dotView = &body.AddComponent<DotView>();
    // isCheckVelocity is 0 until a body is released, 1 while CheckVelocityEnd may act, and 2 once
    // that has ended the level.
    if (isCheckVelocity == 0) {
        isCheckVelocity = 1;
        dotView->SetCheckVelocity();
    }
    // The other dots are children of this object, so one Rigidbody carries all their colliders as
    // a compound body. Adding it only now keeps gravity off the dots while they are being drawn.
    auto& rig = body.AddComponent<Rigidbody>();
    if (LevelInfo* info = LevelInfo::Instance.Get()) {
        if (info->isGearSpin) {
            // Gravity is held back until GearCheck knows whether the body has a gear. The level's
            // mass is not applied in this branch.
            rig.SetUseGravity(false);
            StartCoroutine(GearCheck());
        } else if (info->mass != 1.0f) {
            rig.SetMass(info->mass);
        }
    }
    if (gearCamera)
        gearCamera->depth = 0.0f;
    // What remains free is movement in x and y and rotation about z, which keeps the body in the
    // plane of the level.
    rig.SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY);
    if (HintView* hint = HintView::Instance.Get())
        hint->ShowClick();
    if (UIManager* ui = UIManager::Instance.Get())
        ui->DeActiveButtonHint();
    Trace::Emit("body_released", {{"dots", mDotCount}});
    OnCheckEnd();
}

Routine GameManager::GearCheck()
{
    co_await WaitForSeconds{0.05f};
    // Looked up after the wait, since the body may be gone by then. If DotView reports a gear, the
    // Rigidbody is removed altogether; otherwise the body gets its gravity back.
    Rigidbody* rig = startCircle ? startCircle->gameObject().GetComponent<Rigidbody>() : nullptr;
    if (!rig)
        co_return;
    if (!dotView || !dotView->GetGear())
        rig->SetUseGravity(true);
    else
        Destroy(rig);
}

// ---- ending -----------------------------------------------------------------------------------------

void GameManager::OnCheckEnd()
{
    // The timer needs two things: every listed item active and the drawing manager switched off.
    // Both ActiveItem and OnDrawComplete call this, so whichever condition is met last starts the
    // wait.
    for (const Ref<ActiveItemView>& item : listActiveItem)
        if (item && !item->isActive)
            return;
    if (drawManager && drawManager->gameObject().activeSelf())
        return;
    if (HintView* hint = HintView::Instance.Get())
        hint->Hide(true);
    mCheckEndRoutine = StartCoroutine(CheckEndGame(5.0f));
}

Routine GameManager::CheckEndGame(float time)
{
    // The time passed in counts only when the table has no entry for the level. For level 3 with
    // an entry, table[2] replaces both the 5 seconds of the first round and the 1 second of a
    // repeat.
    if (level >= 1 && level <= CONFIG::TOTAL_LEVEL) {
        const std::vector<float>& table = GameData::TimeCheckEndGame();
        if (static_cast<size_t>(level) <= table.size())
            time = table[static_cast<size_t>(level - 1)];
    }
    Debug::Log(fmt::format("{}    {}", level, time));
    co_await WaitForSeconds{time};
    // Time running out can lose the level but not win it: with no enemies left, the routine just
    // waits another round and leaves the result to the other paths.
    if (EnemiesLeft() > 0)
        OnLose();
    else
        mCheckEndRoutine = StartCoroutine(CheckEndGame(1.0f));
}

void GameManager::StopCheckEnd()
{
    if (mCheckEndRoutine)
        StopCoroutine(mCheckEndRoutine);
    // Clearing the handle makes a second call harmless, which matters because OnEnd stops the
    // timer and then OnWin or OnLose does so again.
    mCheckEndRoutine = {};
}

void GameManager::CheckVelocityEnd()
{
    if (isCheckVelocity != 1)
        return;
    // An active bomb or a wheel that has not finished can still change the outcome. Returning here
    // leaves isCheckVelocity at 1, so a later call tests again; it becomes 2 only when nothing is
    // pending.
    for (const Ref<BombView>& bomb : listBomb)
        if (bomb && bomb->isActive)
            return;
    for (const Ref<WheelView>& wheel : listWheel)
        if (wheel && !wheel->CheckEnd())
            return;
    isCheckVelocity = 2;
    OnEnd();
}

void GameManager::OnEnd()
{
    // Decided once: the rest test, an end volume and the timer may all reach here.
    if (stateResult != RESULT::NONE)
        return;
    StopCheckEnd();
    if (EnemiesLeft() > 0)
        OnLose();
    else
        OnWin();
}

void GameManager::OnWin()
{
    if (stateResult != RESULT::NONE)
        return;
    StopCheckEnd();
    stateResult = RESULT::WIN;
    for (const Ref<AllianceView>& ally : listAlliance)
        if (ally)
            ally->OnWin();
    StartCoroutine(WinSequence());
}

Routine GameManager::WinSequence()
{
    co_await WaitForSeconds{0.5f};
    // The singletons are fetched after each wait rather than kept across it, because they can
    // disappear while the routine sleeps.
    if (SoundManager* sound = Sound())
        sound->Play("Emote", false, 1.0f, -1.0f);
    if (UIManager* ui = UIManager::Instance.Get())
        ui->HideButtonHome();
    const std::string emojiPath = "Fx/FX_Emoji" + std::to_string(Random::Range(1, 5));
    if (GameObject* emoji = Resources::Load<GameObject>(emojiPath)) {
        const Vector3 at = emojiPos ? emojiPos->position() : Vector3::zero();
        if (GameObject* shown = Instantiate(emoji, at, Quaternion::identity()))
            shown->transform().SetLocalScale(Vector3::one());
    }
    co_await WaitForSeconds{GameData::TimeLaugh()};
    if (UIManager* ui = UIManager::Instance.Get())
        ui->ShowWin();
    else
        Debug::LogWarning("GameManager: no UIManager to show the win");
}

void GameManager::OnLose()
{
    Debug::Log("on lose");
    if (HintButtonShown() && PlayerPrefs::GetInt(KEY_HINT_TUT, 0) == 0)
        PlayerPrefs::SetInt(KEY_HINT_TUT, 1);
    StopCheckEnd();
    // A won level stays won: a late loss (a timer or a volume after the last enemy broke) would
    // otherwise show both result screens.
    if (stateResult != RESULT::NONE)
        return;
    stateResult = RESULT::LOSE;
    // On a loss the surviving enemies are the winners, hence OnWin for them.
    for (const Ref<EnemyView>& enemy : listEnemy)
        if (enemy)
            enemy->OnWin();
    StartCoroutine(LoseSequence());
}

Routine GameManager::LoseSequence()
{
    co_await WaitForSeconds{GameData::TimeLaugh()};
    if (UIManager* ui = UIManager::Instance.Get())
        ui->ShowLose();
    else
        Debug::LogWarning("GameManager: no UIManager to show the loss");
}

void GameManager::NextLevel()
{
    // The level number keeps rising past TOTAL_LEVEL, while the play level follows it only up to
    // there. Beyond that, a random play level is chosen.
    const int n = Data::GetLevel() + 1;
    Data::SetLevel(n);
    if (n <= CONFIG::TOTAL_LEVEL) {
        Data::SetPlayLevel(n);
        return;
    }
    const int current = Data::GetPlayLevel();
    int next = current;
    // Draws again until the level differs from the one just played, so the range must hold at
    // least one other level or the loop does not end. Starting at 2 leaves level 1 out.
    while (next == current)
        next = Random::Range(2, CONFIG::TOTAL_LEVEL + 1);
    Data::SetPlayLevel(next);
}

bool GameManager::CanPlay()
{
    return PlayGate::CanPlay();
}

void GameManager::ShowRed()
{
    Image* red = fxRed.Get();
    if (!red)
        return;
    // Stops a fade still running from an earlier call, which would otherwise go on lowering the
    // alpha and hide the image early. It is found through the target set below.
    DOTween::Kill(red);
    red->gameObject().SetActive(true);
    // Starts at an alpha of 94/255, about 0.37, holds it for 0.3 seconds and fades over 0.5, so
    // the image is switched off after about 0.8 seconds.
    red->color = Color{212.0f / 255.0f, 0.0f, 0.0f, 94.0f / 255.0f};
    Ref<Image> handle = red;
    DOTween::ToAlpha([handle] { return handle ? handle->color : Color{}; },
                     [handle](Color c) {
                         if (handle)
                             handle->color = c;
                     },
                     0.0f, 0.5f)
        .SetDelay(0.3f)
        .SetTarget(*red)
        .OnComplete([handle] {
            if (handle)
                handle->gameObject().SetActive(false);
        });
}

// ---- enemy idle routine -------------------------------------------------------------------------------

Routine GameManager::EnemyIdle()
{
    while (true) {
        const int c = countAnim;
        // Counts 0 to 7 give the phases 0, 2, 0, 1, 2, 0, 1, 2: a short opening of idle and oink,
        // then idle, rotate and oink repeating.
        const int phase = c < 2 ? c * 2 : (c - 2) % 3; // 0 idle, 1 rotate, 2 oink
        // After a win the enemies get no more calls, but the counter and the waits go on. A lost
        // level keeps animating.
        const bool play = stateResult != RESULT::WIN;
        float wait = 4.0f;
        if (phase == 2) {
            wait = 0.75f;
            if (play) {
                if (!listEnemy.empty())
                    if (SoundManager* sound = Sound())
                        sound->Play("Idle", false, 1.0f, -1.0f);
                for (const Ref<EnemyView>& enemy : listEnemy)
                    if (enemy)
                        enemy->CallOink();
            }
        } else if (play) {
            for (const Ref<EnemyView>& enemy : listEnemy)
                if (enemy) {
                    if (phase == 0)
                        enemy->PlayAnimIdle();
                    else
                        enemy->PlayAnimRotate();
                }
        }
        ++countAnim;
        co_await WaitForSeconds{wait};
        // Keeps the counter bounded; the pattern then begins again with its short opening.
        if (countAnim == 100000)
            countAnim = 0;
    }
}

} // namespace Tumbla
