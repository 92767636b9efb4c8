#pragma once

#include "game/tumbla/screens/BaseScreen.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine
namespace Tumbla {
class DrawingManager;
}

// The screen over the level while it is played: the level banner (shown 1.5 s or until the first
// stroke), the coins, and the buttons for hint, skip, replay, shop, settings and the Hivora mode.
// Hints and skips are paid with rewarded advertisements. Once a skip, a replay or the mode
// change is under way every button is blocked, so two taps never do two of them.
class HomeScreen final : public BaseScreen
{
public:
    static constexpr const char* KEY_HINT_TUT = "hint_tut";
    static constexpr const char* KEY_CLICK_NEW = "click_new";
    static constexpr const char* SCENE_HIVORA = "Hivora";
    static constexpr float LEVEL_BANNER_TIME = 1.5f;

    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::Text> lbLevel;
    engine::Ref<engine::Text> lbMoney;
    engine::Ref<engine::Text> lbNumbHint;
    engine::Ref<Tumbla::DrawingManager> drawingManager;
    engine::Ref<engine::Button> btnHint;
    engine::Ref<engine::Button> btnSkip;
    engine::Ref<engine::Button> btnReplay;
    engine::Ref<engine::Button> btnShop;
    engine::Ref<engine::Button> btnSetting;
    engine::Ref<engine::GameObject> contentHint;
    engine::Ref<engine::GameObject> contentAds;
    engine::Ref<engine::GameObject> hintTut;
    std::vector<engine::Ref<engine::GameObject>> listGo;
    engine::Ref<engine::GameObject> btnNewMode;
    engine::Ref<engine::GameObject> iconNew;

    void Show() override;
    void UpdateMoney();
    void UpdateHintNumb();
    void OnStartDraw();
    void HideButton();
    void HideButtonHint();
    void DeActiveHint();
    bool IsButtonHintActive() const;
    void ActiveHintTut(bool isActive);

    void ClickButtonHint();
    void ClickButtonSkip();
    void ClickButtonReplay();
    void ClickButtonShop();
    void ClickButtonSetting();
    void ClickModeHivora();
    void HintProcess();
    // Skips `level` (the level shown when the skip was asked for): valid without the screen, and
    // only while that level is still the stored one, so a late grant never skips a second level.
    static void SkipProcess(int level);

    // A skip, replay or mode change is under way.
    bool IsBusy() const { return mBusy; }

protected:
    void Start() override;

private:
    engine::Routine HideLevelLater();
    void SetBusy(bool busy);

    engine::Coroutine hideLevelCorountine;
    bool mBusy = false;
    bool mHintUsable = true;
};
