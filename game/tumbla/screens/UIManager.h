#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// The Tumbla screen manager, as much of it as a level needs to run end to end: the result
// screens, the popups, coins and advertisements are filled in with the screens. Today a result
// is traced ("level_result" {result, level, playLevel}) and the scene "GamePlay" reloads one
// second of real time later; a win first advances the stored level.
class UIManager final : public engine::MonoBehaviour
{
public:
    static inline engine::Ref<UIManager> Instance;

    static constexpr float RELOAD_DELAY = 1.0f; // real seconds
    static constexpr const char* SCENE_GAMEPLAY = "GamePlay";

    void ShowWin();
    void ShowLose();
    // Shows or hides the home screen's hint tutorial; there is no tutorial object yet.
    void ActiveHintTut(bool isActive);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool ShowResult(const char* result);
    engine::Routine ReloadLater();
    engine::Routine PrepareNextLevelSoon();

    bool mReloading = false;
};
