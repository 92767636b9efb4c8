#pragma once

#include "game/hivora/flow/GameStage.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

class BeeMovement;
class LevelController;

namespace Hivora {

// Runs one Hivora level from Play to its result: instantiates "Levels/Level-" + N under
// rootLevel (scaled 0.8), follows the drawn length (the ink bar falls as 1 - length / the
// level's ink; a star goes each time it falls below 0.67 and 0.33), starts the 10 s countdown
// when the level controller reports the finished wall, wins when the countdown runs out with no
// pet hit, loses when a pet was hit (0.5 s later, through Lose), stores stars, coins and the
// unlocked level, and hands the result to the navigation. Keeps the registry of live bees.
//
// The first pet hit decides the level: it is recorded the moment it happens, and Win refuses
// from then on, even while the 0.5 s before Lose are still running.
class GameManager final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<GameManager> Instance;

    static constexpr float COUNTDOWN = 10.0f; // seconds of game time
    static constexpr float LEVEL_SCALE = 0.8f;

    std::function<void()> OnDrawCompleted;
    GameStage gameStage = GameStage::idle;
    bool CanBackGame = true;
    float LineLenght = 0.0f;

    // ---- authored (scene) --------------------------------------------------------------
    engine::Ref<engine::Transform> rootLevel;
    engine::Ref<engine::Text> coundownTxt; // its parent object is shown and hidden with it
    engine::Ref<engine::Text> levelCountTxt;
    float lineLenghtLimitDrawing = 0.0f; // drawn length (world units) that cuts drawing off; 0: none
    engine::Ref<engine::Image> tickImg;
    engine::Ref<engine::GameObject> hintButton;
    engine::Ref<engine::GameObject> beeHitFX;
    std::vector<engine::Ref<engine::GameObject>> starLst;
    engine::Ref<engine::Image> processDrawImg; // the ink bar
    std::shared_ptr<engine::Sprite> tickWinSpr;
    std::shared_ptr<engine::Sprite> tickLoseSpr;

    // ---- run-time state -----------------------------------------------------------------
    bool CanDraw = false;
    engine::Ref<engine::GameObject> _currentLevel;
    float _timeCountDown = 0.0f;
    bool _isDrawnCompleted = false;
    engine::Ref<engine::GameObject> _drawObj;
    int _currentLevelIndex = 0;
    float _timeplayLevel = 0.0f;
    std::map<engine::GameObject*, engine::Ref<BeeMovement>> beeSpawn;
    float mAmountArr[2] = {0.67f, 0.33f};
    int mIndexAmount = 0;
    float mLenghLimit = 10.0f;

    // ---- level flow ------------------------------------------------------------------------
    void Play(int index, bool sendEvent);
    void DestroyOldLevel();
    void Win();
    void Lose();
    // A pet was hit (by `by`: "bee", "enemy", ...): the level can no longer be won.
    void RecordPetHit(const std::string& pet, const std::string& by);
    bool PetHitRecorded() const { return mPetHit; }
    // The level controller's notice that the wall is finished: the countdown starts.
    void OnDrawComplete();

    // ---- drawing -------------------------------------------------------------------------------
    void SetProcessDrawing(float lenght);
    void AddDrawObject(engine::GameObject* obj);
    // The drawn wall's polyline length, in world units.
    float GetLineLenght();
    engine::GameObject* GetDrawObject() const { return _drawObj.Get(); }
    void SetStaticObject();
    engine::Transform* ParentOfDrawingObj() const;

    // ---- bees -------------------------------------------------------------------------------------
    void AddBee(engine::GameObject* obj, BeeMovement* beeMove);
    void RemoveBee(engine::GameObject* bee);
    void RemoveAllBee();
    void StopBeeSound();

    // ---- the rest ---------------------------------------------------------------------------------
    void ShowHint();
    int GetStar();
    int GetCurrentLevelIndex() const { return _currentLevelIndex; }
    int GetTimeplay() const { return static_cast<int>(_timeplayLevel); }
    float InkLeft() const;
    LevelController* CurrentLevelController() const;
    engine::Routine IE_CallLoseAction(float time);
    engine::Routine DelayCalback(std::function<void()> action, float senconds);

    // The template number (1..50) for level `index`: its own below 50, else the one drawn on
    // the first visit (3..50, stored under "level" + index); a number without a template
    // falls back (logged) to the highest existing one below it.
    static int GetLevel(int index);
    static std::string TemplatePath(int number);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void UpdateStar();
    void ShowCountdown(bool show);
    void ShowTick(const std::shared_ptr<engine::Sprite>& sprite);
    void EmitResult(const char* result, int stars);
    engine::Routine RemoveBeeRoutine(engine::Ref<engine::GameObject> bee);

    bool mPetHit = false;
    int mShownCountdown = -1; // the countdown value last written to the label
    float mFill = 1.0f;       // the ink bar without one in the scene
};

} // namespace Hivora
