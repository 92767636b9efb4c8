/*
 * Runs the in-level buttons: it fills the banner, coin and hint labels from stored data and turns
 * taps into hints, skips, replays, popups or a change of mode. Start wires the buttons and the
 * drawing callback, while Show restarts the banner timer. Actions that leave the scene call
 * SetBusy(true), and the click handlers test mBusy before acting. The hint tutorial moves through
 * the stored KEY_HINT_TUT: 0 at first, 1 after a replay with the hint button visible, 2 once hint
 * is then pressed.
 */
#include "game/tumbla/screens/HomeScreen.h"

#include "game/tumbla/screens/UiClick.h"

#include "game/core/MyUtils.h"
#include "game/core/TumblaData.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/SDKManager.h"
#include "game/tumbla/drawing/DrawingManager.h"
#include "game/tumbla/flow/GameManager.h"
#include "game/tumbla/screens/HintView.h"
#include "game/tumbla/screens/ScreenAds.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Level threshold read from the SDK data: with 3, levels 1 to 3 replay without an interstitial,
// and the new mode's button appears from level 4.
int LocalShow()
{
    return QuorvexSDK::QV_Data::GetIntData("ads_local_show");
}

void SetActive(const Ref<GameObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}

} // namespace

void HomeScreen::Start()
{
    OnClick(btnHint, *this, &HomeScreen::ClickButtonHint);
    OnClick(btnSkip, *this, &HomeScreen::ClickButtonSkip);
    OnClick(btnReplay, *this, &HomeScreen::ClickButtonReplay);
    OnClick(btnShop, *this, &HomeScreen::ClickButtonShop);
    OnClick(btnSetting, *this, &HomeScreen::ClickButtonSetting);
    if (btnNewMode)
        OnClick(Ref<Button>(btnNewMode->GetComponent<Button>()), *this, &HomeScreen::ClickModeHivora);
    // The drawing manager keeps the callback, so it holds a Ref and tests it instead of capturing
    // a bare this.
    const Ref<HomeScreen> self = this;
    if (drawingManager)
        drawingManager->SetCallbackDrawStart([self] {
            if (self)
                self->OnStartDraw();
        });
    QuorvexSDK::SDKManager::AddTrackingEvent("start_level_" + std::to_string(Tumbla::Data::GetLevel()));
    if (!HintView::Instance)
        HideButtonHint();
    UpdateHintNumb();
    SetActive(hintTut, PlayerPrefs::GetInt(KEY_HINT_TUT, 0) == 1);
    SetActive(btnNewMode, LocalShow() < Tumbla::Data::GetLevel());
    SetActive(iconNew, PlayerPrefs::GetInt(KEY_CLICK_NEW, 0) == 0);
}

void HomeScreen::Show()
{
    BaseScreen::Show();
    if (lbLevel) {
        lbLevel->text = "关卡 " + std::to_string(Tumbla::Data::GetLevel());
        if (Transform* banner = lbLevel->transform().parent())
            banner->gameObject().SetActive(true);
    }
    UpdateMoney();
    // A timer left from an earlier Show would hide the new banner too soon.
    if (hideLevelCorountine)
        StopCoroutine(hideLevelCorountine);
    hideLevelCorountine = StartCoroutine(HideLevelLater());
}

Routine HomeScreen::HideLevelLater()
{
    co_await WaitForSeconds{LEVEL_BANNER_TIME};
    OnStartDraw();
}

void HomeScreen::UpdateMoney()
{
    if (lbMoney)
        lbMoney->text = MyUtils::formatMoney(Tumbla::Data::GetMoney(), ".");
}

// Shows one badge or the other: the count while hints remain, the advertisement mark at zero or
// below. Call it after changing the stored count, since nothing here watches that value.
void HomeScreen::UpdateHintNumb()
{
    const int hints = Tumbla::Data::GetHintCount();
    SetActive(contentHint, hints > 0);
    SetActive(contentAds, hints <= 0);
    if (lbNumbHint)
        lbNumbHint->text = std::to_string(hints);
}

// Reached from the drawing callback and from the banner timer. Clearing the handle lets later
// strokes skip the stop, and hiding the banner again changes nothing.
void HomeScreen::OnStartDraw()
{
    if (hideLevelCorountine) {
        StopCoroutine(hideLevelCorountine);
        hideLevelCorountine = {};
    }
    if (lbLevel)
        if (Transform* banner = lbLevel->transform().parent())
            banner->gameObject().SetActive(false);
}

void HomeScreen::HideButton()
{
    for (const Ref<GameObject>& go : listGo)
        SetActive(go, false);
}

void HomeScreen::HideButtonHint()
{
    if (btnHint)
        btnHint->gameObject().SetActive(false);
}

// Lasts for the life of this screen, as nothing sets mHintUsable back to true.
void HomeScreen::DeActiveHint()
{
    mHintUsable = false;
    if (btnHint)
        btnHint->SetInteractable(false);
}

bool HomeScreen::IsButtonHintActive() const
{
    return btnHint && btnHint->gameObject().activeInHierarchy();
}

void HomeScreen::ActiveHintTut(bool isActive)
{
    SetActive(hintTut, isActive);
}

// ---- buttons ------------------------------------------------------------------------------------

void HomeScreen::ClickButtonHint()
{
    if (mBusy)
        return;
    PlayUiClick();
    if (PlayerPrefs::GetInt(KEY_HINT_TUT, 0) == 1 && IsButtonHintActive()) {
        PlayerPrefs::SetInt(KEY_HINT_TUT, 2);
        SetActive(hintTut, false);
    }
    if (CONFIG::IS_HACK_ADS) {
        HintProcess();
        return;
    }
    const int hints = Tumbla::Data::GetHintCount();
    // With no stored hints the reward shows the hint directly and the count stays as it is;
    // otherwise one is spent first, so 3 becomes 2 before the hint appears.
    if (hints <= 0) {
        ScreenAds::Rewarded<HomeScreen>(*this, "hint", [](HomeScreen& home) { home.HintProcess(); });
        return;
    }
    Tumbla::Data::SetHintCount(hints - 1);
    UpdateHintNumb();
    HintProcess();
}

void HomeScreen::HintProcess()
{
    if (HintView* hint = HintView::Instance.Get())
        hint->Show();
}

void HomeScreen::ClickButtonSkip()
{
    if (mBusy)
        return;
    PlayUiClick();
    SetBusy(true);
    // Captured before the advertisement, because the stored level can move on while it plays;
    // SkipProcess compares the two.
    const int level = Tumbla::Data::GetLevel();
    if (CONFIG::IS_HACK_ADS) {
        SkipProcess(level);
        return;
    }
    // The skip itself needs no screen; only giving the buttons back does.
    const Ref<HomeScreen> self = this;
    auto* mediation = ScreenAds::Live();
    auto answer = [self, level](bool ok) {
        if (ok) {
            SkipProcess(level);
        } else if (self) {
            self->SetBusy(false);
        }
    };
    // With no mediation the same callback runs with false, which frees the buttons at once.
    if (!mediation)
        return answer(false);
    mediation->ShowRewarded(std::move(answer), "skip");
}

void HomeScreen::SkipProcess(int level)
{
    if (Tumbla::Data::GetLevel() != level) {
        Debug::LogWarningf("HomeScreen: skip of level {} arrived at level {}; ignored", level,
                           Tumbla::Data::GetLevel());
        return;
    }
    Debug::Log("skip process");
    QuorvexSDK::SDKManager::PushAttributionEvent("completed_level_" + std::to_string(level));
    // Level 100 still sends this event and 101 does not; the attribution event above has no such
    // limit.
    if (level <= 100)
        QuorvexSDK::SDKManager::AddTrackingEvent("win_level_" + std::to_string(level));
    Tumbla::GameManager::NextLevel();
    Trace::Emit("skip", {{"level", level}});
    SceneManager::LoadScene(UIManager::SCENE_GAMEPLAY);
}

void HomeScreen::ClickButtonReplay()
{
    if (mBusy)
        return;
    // Moves only from 0 to 1, so a finished tutorial (2) does not start again; Start shows it
    // after the reload.
    if (IsButtonHintActive() && PlayerPrefs::GetInt(KEY_HINT_TUT, 0) == 0)
        PlayerPrefs::SetInt(KEY_HINT_TUT, 1);
    PlayUiClick();
    SetBusy(true);
    // Early levels show no interstitial: the level restarts at once.
    if (Tumbla::Data::GetLevel() <= LocalShow()) {
        SceneManager::LoadScene(UIManager::SCENE_GAMEPLAY);
        return;
    }
    auto reload = [](bool) { SceneManager::LoadScene(UIManager::SCENE_GAMEPLAY); };
    if (UIManager* ui = UIManager::Instance.Get())
        ui->ShowLoadingInter(false, reload);
    else
        reload(false);
}

void HomeScreen::ClickButtonShop()
{
    if (mBusy)
        return;
    PlayUiClick();
    if (UIManager* ui = UIManager::Instance.Get())
        ui->ShowShopPopup();
}

void HomeScreen::ClickButtonSetting()
{
    if (mBusy)
        return;
    PlayUiClick();
    if (UIManager* ui = UIManager::Instance.Get())
        ui->ShowSettingPopup();
}

void HomeScreen::ClickModeHivora()
{
    if (mBusy)
        return;
    PlayUiClick();
    // Stored before the scene check, so the badge goes away even when the mode cannot be opened.
    PlayerPrefs::SetInt(KEY_CLICK_NEW, 1);
    SetActive(iconNew, false);
    if (!SceneManager::Exists(SCENE_HIVORA)) {
        Debug::LogWarningf("HomeScreen: there is no scene '{}' yet; staying in this mode", SCENE_HIVORA);
        return;
    }
    // Blocked only once the scene is known to exist, because staying here would leave nothing to
    // free the buttons.
    SetBusy(true);
    SceneManager::LoadScene(SCENE_HIVORA);
}

// Every button is blocked while an action is under way, and given back when it ended without
// leaving the scene (a refused advertisement).
void HomeScreen::SetBusy(bool busy)
{
    mBusy = busy;
    // After DeActiveHint, SetBusy(false) evaluates true && (false || false) for btnHint, so it
    // stays off while the others come back.
    for (const Ref<Button>& button : {btnHint, btnSkip, btnReplay, btnShop, btnSetting})
        if (button)
            button->SetInteractable(!busy && (button != btnHint || mHintUsable));
    if (btnNewMode)
        if (auto* button = btnNewMode->GetComponent<Button>())
            button->SetInteractable(!busy);
}
