/*
 * Trades a rewarded advertisement for coins. A click sets mBusy and asks for the advertisement; on
 * reward GetMoneyProcess plays the coin effect, then credits the coins, refreshes the label,
 * waits, unlocks the buttons and hides the popup. mBusy spans that whole path and makes further
 * clicks on either button do nothing.
 */
#include "game/tumbla/screens/CommandPopup.h"

#include "game/tumbla/screens/UiClick.h"

#include "game/core/MyUtils.h"
#include "game/core/TumblaData.h"
#include "game/tumbla/screens/Coins.h"
#include "game/tumbla/screens/EffectGetMoney.h"
#include "game/tumbla/screens/ScreenAds.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/DOVirtual.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

void CommandPopup::Awake()
{
    OnClick(btnAds, *this, &CommandPopup::ClickButtonGetMoneyAds);
    OnClick(btnClose, *this, &CommandPopup::ClickButtonClose);
}

void CommandPopup::Show()
{
    if (mark)
        mark->SetActive(true);
    BasePopup::Show();
    if (bg)
        bg->SetActive(true);
    UpdateMoney();
    SetCounter(false);
}

// The counter is the label's parent object, so the label's surroundings show and hide with it.
void CommandPopup::SetCounter(bool visible)
{
    if (lbMoney)
        if (Transform* counter = lbMoney->transform().parent())
            counter->gameObject().SetActive(visible);
}

void CommandPopup::UpdateMoney()
{
    if (lbMoney)
        lbMoney->text = MyUtils::formatMoney(Tumbla::Data::GetMoney(), ".");
}

void CommandPopup::ClickButtonGetMoneyAds()
{
    if (mBusy)
        return;
    PlayUiClick();
    mBusy = true;
    // The second callback releases mBusy so that the player can try again; the reward path keeps
    // it set until the effect is over.
    ScreenAds::Rewarded<CommandPopup>(
        *this, "coins", [](CommandPopup& popup) { popup.GetMoneyProcess(); },
        [](CommandPopup& popup) { popup.mBusy = false; });
}

void CommandPopup::GetMoneyProcess()
{
    // Set again because this method is public and can be called without the button click.
    mBusy = true;
    SetCounter(true);
    if (effect && btnAds)
        effect->transform().SetPosition(btnAds->transform().position());
    if (btnClose)
        btnClose->SetInteractable(false);
    // Show switches bg on again at the next opening.
    if (bg)
        bg->SetActive(false);
    const Ref<CommandPopup> self = this;
    auto then = [self] {
        // Credited after the effect, since Play counts up from the stored amount: with 200 coins
        // the label runs from 200 to 700, and only then is 700 stored. The credit precedes the
        // popup check, so it happens whenever this callback runs.
        Coins::Add(REWARD_COINS, "command");
        if (!self)
            return;
        self->UpdateMoney();
        // The new total stays readable for half a second before the counter goes and the popup
        // closes.
        DOVirtual::DelayedCall(0.5f, [self] {
            if (!self)
                return;
            if (self->btnClose)
                self->btnClose->SetInteractable(true);
            self->SetCounter(false);
            self->mBusy = false;
            if (UIManager* ui = UIManager::Instance.Get())
                ui->HomeUpdateMoney();
            self->Hide();
        });
    };
    // Without an effect the same callback runs at once, so the coins and the unlocking do not
    // depend on it.
    if (EffectGetMoney* fx = effect.Get())
        fx->Play(lbMoney.Get(), REWARD_COINS, then);
    else
        then();
}

void CommandPopup::ClickButtonClose()
{
    if (mBusy)
        return;
    PlayUiClick();
    if (mark)
        mark->SetActive(false);
    Hide();
}

void CommandPopup::OnDisable()
{
    // The back key calls Hide without passing through ClickButtonClose, so mark is switched off
    // here too.
    if (mark)
        mark->SetActive(false);
    BasePopup::OnDisable();
}
