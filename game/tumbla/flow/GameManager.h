#pragma once

#include "game/tumbla/flow/RESULT.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/PhysicMaterial.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Image;
class Transform;
} // namespace engine

class ActiveItemView;
class AllianceView;
class BombView;
class DotView;
class EnemyView;
class WheelView;

namespace Tumbla {

class DrawingManager;

// Runs one Tumbla level from the scene's load to its result. On creation it picks the template
// (the stored play level, mapped through the remote text "data"), instantiates
// "Level/Level " + N at the origin and registers its handlers with the drawing manager. The
// reported stroke points become a chain of pooled dots parented under the first dot
// (startCircle); when the stroke ends the first dot gets one 3D rigid body (constraints 56:
// the x-y plane, turning about z) and a DotView. The level's actors register themselves as they
// start. The level ends by the first of: the last enemy breaking (win), an ally breaking (loss),
// the body at rest with no fuse burning and every wheel done or the body entering a CheckEnd
// volume (won without enemies left, lost otherwise), or the end-check timer running out with
// enemies left (loss). The result screen comes TimeLaugh seconds later. WIN and LOSE are final.
//
// One instance per game scene, reachable as Instance while it lives.
class GameManager final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<GameManager> Instance;

    // ---- authored (scene) --------------------------------------------------------------
    int level = 0;                             // template number override; 0: the stored play level
    engine::Ref<DrawingManager> drawManager;   // the scene's drawing manager
    engine::Ref<engine::Transform> emojiPos;   // where the win emoji appears
    float distance = 0.2f;                     // spacing of the dots along the stroke, world units
    engine::PhysicMaterial physicFriction;     // FULL_FRICTION
    engine::PhysicMaterial physicHalfFriction; // HALF_FRICTION, and levels without a LevelInfo
    engine::PhysicMaterial physicNoFriction;   // NO_FRICTION
    engine::Ref<engine::Camera> gearCamera;    // its depth becomes 0 when the stroke ends
    engine::Ref<engine::Image> fxRed;          // full-screen red flash when an ally is hit

    // ---- run-time state ------------------------------------------------------------------
    bool isStartGame = true;                    // never changed; machinery checks it before taking a tap
    engine::Vector3 lastPos;                    // the last dot laid; (0, 0, 0) while no dot exists
    engine::Ref<engine::Transform> startCircle; // the first dot, root of the dot body
    engine::Ref<DotView> dotView;
    RESULT stateResult = RESULT::NONE;
    std::vector<engine::Ref<EnemyView>> listEnemy;
    std::vector<engine::Ref<AllianceView>> listAlliance;
    std::vector<engine::Ref<ActiveItemView>> listActiveItem;
    std::vector<engine::Ref<BombView>> listBomb;
    std::vector<engine::Ref<WheelView>> listWheel;
    int countAnim = 0; // steps of the enemy idle routine
    // The rest test: 0 not armed yet, 1 armed (the level ends when the body rests), 2 off.
    int isCheckVelocity = 0;
    int countVibrate = 0; // reported points since the last drawing tick

    // ---- actors register and report --------------------------------------------------------
    void AddEnemy(EnemyView* enemyView);
    void AddAlliance(AllianceView* allianceView);
    void AddBomb(BombView* bomb);
    void AddWheel(WheelView* wheel);
    void AddActiveItem(ActiveItemView* item);
    // An item was switched on by the player: may start the end-check timer.
    void ActiveItem(ActiveItemView* item);
    // A breaking enemy leaves the list; the last one to leave wins the level.
    void RemoveEnemy(EnemyView* enemyView);

    // ---- ending ------------------------------------------------------------------------------
    // Starts one more end-check timer once every switchable item is on and the stroke is done.
    void OnCheckEnd();
    // The dot body is at rest: ends the level when the rest test is armed, no fuse burns and
    // every wheel is done.
    void CheckVelocityEnd();
    // Decides now, unless the level is already decided: lost when enemies remain, won otherwise.
    void OnEnd();
    void OnWin();
    void OnLose();
    // Advances the stored level; past the last template the play level is drawn from 2..90,
    // never the one just played.
    static void NextLevel();
    // The red flash of a hit ally.
    void ShowRed();
    void SetCheckVelocity(int state) { isCheckVelocity = state; }

    // ---- drawing ---------------------------------------------------------------------------------
    void AddActionDrawComplete(std::function<void()> action);
    void AddActionDrawOnePoint(std::function<void()> action);
    // The drawing manager's callbacks (registered in Start). Reported points are held inside
    // the playable area (DrawingManager::PlayableArea), and one body takes at most MAX_DOTS
    // dots: 100 world units of stroke at the scene's spacing of 0.2, far more than a screen
    // holds, so a runaway input cannot grow the body without end.
    void OnAddPosition(engine::Vector3 pos);
    void OnDrawOnePoint();
    void OnDrawComplete();

    bool IsStartGame() const { return isStartGame; }
    // Drawing allowed: no popup, dialog or consent sheet holds a reason against it (PlayGate).
    static bool CanPlay();
    RESULT StateResult() const { return stateResult; }

    static constexpr int MAX_DOTS = 500;

    // ---- template choice -----------------------------------------------------------------------
    static constexpr const char* KEY_REMOTE_DATA = "data";
    // Entry `level` (from 1) of the comma-separated `data`, parsed as a decimal integer; `level`
    // itself when there is no such entry or it is not a number.
    static int MapPlayLevel(int level, std::string_view data);
    // "Level/Level " + level.
    static std::string TemplatePath(int level);
    // `level` when its template file exists; otherwise (logged) the highest existing template
    // number below it, else 1.
    static int ResolveTemplateLevel(int level);
    // Gets the next GamePlay scene's load ready while the result shows (the loading screen asks
    // too, for the first level): loads (and keeps) the template it will play, then, over the
    // next frames, builds the scene ahead (the loading screen's background load has done so
    // already) and copies the level and the pools' templates ahead, so the load only takes what
    // is made. Quiet when there is no such template: the reload itself reports that.
    static void PrepareNextLevel();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LoadLevelTemplate();
    engine::Transform* CreateCircle(engine::Vector3 pos);
    // Dots on the straight line from the last dot towards `pos`, `distance` apart.
    void LayDotsTowards(engine::Vector3 pos);
    // Gives `dot`'s colliders the level's friction material; with isCreateCollider, adds one more
    // capsule to the body's root at `center` (the dot's local position).
    void CreateColliderDot(engine::Transform& dot, engine::Vector3 center);
    // The friction material of the level's FRICTION_TYPE; half friction without a LevelInfo.
    const engine::PhysicMaterial& BodyMaterial() const;
    void StopCheckEnd();
    int EnemiesLeft() const;
    struct TemplateCopies
    {
        engine::Ref<engine::GameObject> original;
        int count;
    };
    engine::Routine CopyAheadSoon(std::vector<TemplateCopies> copies);
    engine::Routine ShowBannerLater();
    engine::Routine CheckEndGame(float time);
    engine::Routine GearCheck();
    engine::Routine WinSequence();
    engine::Routine LoseSequence();
    engine::Routine EnemyIdle();

    engine::Coroutine mCheckEndRoutine; // the newest end-check timer
    int mDotCount = 0;                  // dots laid in the current body
    // Whether the current stroke has its start dot. Kept apart from lastPos: a dot laid exactly
    // on the world origin would otherwise read as "no dot yet" and restart the body.
    bool mHasStartDot = false;
    bool mWarnedDotLimit = false; // the current body has been told it is full
};

} // namespace Tumbla
