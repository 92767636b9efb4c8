#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Image;
} // namespace engine

// The Hivora screen flow: the play screen, the level list and the result panel; starting,
// replaying and advancing levels through the game manager; the result panel one second after a
// decision. Guarded buttons ignore taps while a transition runs (mMultiTouch), and a guard no
// transition clears releases itself after 1 s of real time, so a list that holds the game at
// time scale 0 never keeps it on. The home view shows while none of the panels does. When
// first enabled it starts the furthest unlocked level.
class UINavigation final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<UINavigation> Instance;

    // ---- authored (scene) --------------------------------------------------------------
    engine::Ref<engine::GameObject> selectLevelPanel;
    engine::Ref<engine::GameObject> gamePlayPanel;
    engine::Ref<engine::GameObject> resultPanel;
    engine::Ref<engine::GameObject> homePanel;
    engine::Ref<engine::GameObject> findingModePanel;
    engine::Ref<engine::Image> fadePanel;
    engine::Ref<engine::Animator> animNoAds;
    bool IstestMode = false;
    std::vector<engine::Ref<engine::GameObject>> buttonsIngame;

    // ---- run-time state -------------------------------------------------------------------
    bool mMultiTouch = false;
    float countTimeTouch = 0.0f;
    bool ReplayClick = false;
    bool IsInHome = false;
    bool isShowResult = false;

    void PlayClick();
    void LevelSelected(int index);
    void ReplayInGameClick();
    void ReplayOnResultClick();
    void NextLevelClick();
    void NextLevel(bool isPushEvent);
    void SkipLevelClick(bool isPushEvent);
    void SelectLevelClick();
    void BackSselectLevelClick();
    void BackGamePlayClick();
    void HomeClick();
    void ShowShopClick();
    // The finding-home list opens over the home view and closes back to it.
    void FindingModeClick();
    void BackFindingModeClick();
    void ShowNoads();
    // Debug runs only: forgets this mode's progress, coins and settings; the Tumbla mode's keep.
    void ClearData();
    void ShowSkeleton() {}
    void ShowHintClick() {}
    void OpenAllLevel() {}
    void ShowResultPanel(int star);
    // Whether `point` lies farther than 0.7 (in x and y) from every in-game button.
    bool IsOverButton(engine::Vector2 point) const;

    static constexpr float RESULT_DELAY = 1.0f;  // seconds of game time
    static constexpr float GUARD_RELEASE = 1.0f; // seconds of real time

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Init();
    bool Guard();
    void Click();
    void ShowPanel(engine::GameObject* panel, bool show);
    void ShowHome();
    void StartLevel(int index);
    // From the result panel to level `index` on the play screen.
    void RestartFromResult(int index);
    void StartTransition(engine::Routine routine);
    engine::Routine FadeScreen(std::function<void()> callback);
    engine::Routine FadeScreenToReplay(std::function<void()> callback);
    engine::Routine ResultRoutine(int star);

    std::vector<engine::Coroutine> mPending; // transitions and result routines, cancelled by a replay
    bool mEnabledOnce = false;
    bool mSkipPending = false; // a skip's rewarded advertisement has not answered yet
};
