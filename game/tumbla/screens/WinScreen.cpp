/*
 * Runs the won-level screen from its opening to the load of the gameplay scene. Show records the
 * win once, with mWonLevel as its guard. Both buttons lead to AddMoneyProcess, which mCollecting
 * lets through a single time; its last step pays the coins and loads the scene.
 */
#include "game/tumbla/screens/WinScreen.h"

#include "game/tumbla/screens/UiClick.h"

#include "game/core/GameData.h"
#include "game/core/MyUtils.h"
#include "game/core/SoundManager.h"
#include "game/core/TumblaData.h"
#include "game/sdk/QV_Data.h"
#include "game/sdk/SDKManager.h"
#include "game/tumbla/screens/Coins.h"
#include "game/tumbla/screens/EffectGetMoney.h"
#include "game/tumbla/screens/ScreenAds.h"
#include "game/tumbla/screens/UIManager.h"
#include "game/tumbla/screens/Wardrobe.h"

#include "engine/core/GameObject.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

void WinScreen::Awake()
{
    OnClick(btnNo, *this, &WinScreen::ClickButtonNoThank);
    OnClick(btnYes, *this, &WinScreen::ClickButtonDoubleAds);
}

void WinScreen::Show()
{
    BaseScreen::Show();
    // A later Show only reopens the base screen; without this guard the level would be recorded
    // and advanced again.
    if (mWonLevel != 0)
        return;
    const bool m = QuorvexSDK::QV_Data::GetBoolData("show_mrec_MAX");
    if (mrecObj)
        mrecObj->SetActive(m);
    if (noMrecObj)
        noMrecObj->SetActive(!m);
    if (mark)
        mark->SetActive(true);
    // Read before RecordWinAndAdvance moves the stored level on, so the label, the events and the
    // checks below use the level just won.
    const int level = Tumbla::Data::GetLevel();
    mWonLevel = level;
    QuorvexSDK::SDKManager::PushAttributionEvent("completed_level_" + std::to_string(level));
    if (level <= 100)
        QuorvexSDK::SDKManager::AddTrackingEvent("win_level_" + std::to_string(level));
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->Play("Win");
    if (lbLevel)
        lbLevel->text = "关卡 " + std::to_string(level);
    UpdateMoney();
    // The count includes skin 1, so level 20 with five owned skins still offers a reward and with
    // six it does not. The buttons stay off until ShowRewardLater turns them on.
    if (level % 10 == 0 && Wardrobe::Owned().size() <= 5) {
        SetButtons(false);
        StartCoroutine(ShowRewardLater());
    }
    Coins::RecordWinAndAdvance(GameData::WinMoneyEachLevel());
    if (m)
        ScreenAds::ShowMrec(true);
    if (level >= QuorvexSDK::QV_Data::GetIntData("ads_local_show"))
        if (UIManager* ui = UIManager::Instance.Get())
            ui->ShowLoadingInter(false, nullptr);
}

Routine WinScreen::ShowRewardLater()
{
    co_await WaitForSeconds{GameData::TimeWaitShowReward()};
    ScreenAds::ShowMrec(false);
    if (UIManager* ui = UIManager::Instance.Get())
        ui->ShowReward();
    // AddMoneyProcess may have started during the wait; the buttons must then stay off.
    if (!mCollecting)
        SetButtons(true);
}

void WinScreen::UpdateMoney()
{
    if (lbMoney)
        lbMoney->text = MyUtils::formatMoney(Tumbla::Data::GetMoney(), ".");
}

void WinScreen::SetButtons(bool interactable)
{
    if (btnNo)
        btnNo->SetInteractable(interactable);
    if (btnYes)
        btnYes->SetInteractable(interactable);
}

void WinScreen::ClickButtonNoThank()
{
    if (mCollecting)
        return;
    PlayUiClick();
    AddMoneyProcess(GameData::WinMoneyEachLevel());
}

void WinScreen::ClickButtonDoubleAds()
{
    if (mCollecting)
        return;
    PlayUiClick();
    // One action at a time: the buttons wait for the advertisement's answer.
    SetButtons(false);
    // The first callback pays double and leaves the buttons off through AddMoneyProcess; the
    // second turns them on again so the player can still choose.
    ScreenAds::Rewarded<WinScreen>(
        *this, "double_coins", [](WinScreen& win) { win.AddMoneyProcess(2 * GameData::WinMoneyEachLevel()); },
        [](WinScreen& win) { win.SetButtons(true); });
}

void WinScreen::AddMoneyProcess(int moneyAdd)
{
    if (mCollecting)
        return;
    // Set before the effect starts, so another call during the animation cannot pay twice.
    mCollecting = true;
    SetButtons(false);
    // The effect may run this step later, so the label is updated only if the screen still exists;
    // paying and loading go on either way.
    const Ref<WinScreen> self = this;
    auto then = [self, moneyAdd] {
        // The source name follows from the amount: if a win is worth 50, then 100 is "win_double"
        // and 50 is "win".
        Coins::Collect(moneyAdd, moneyAdd > GameData::WinMoneyEachLevel() ? "win_double" : "win");
        if (self)
            self->UpdateMoney();
        ScreenAds::ShowMrec(false);
        if (SoundManager* sound = SoundManager::Instance.Get())
            sound->StopAllSound("");
        SceneManager::LoadScene(UIManager::SCENE_GAMEPLAY);
    };
    // Without an effect the step runs at once, so the coins are still paid and the scene still
    // loads.
    if (EffectGetMoney* fx = effect.Get())
        fx->Play(lbMoney.Get(), moneyAdd, then);
    else
        then();
}
