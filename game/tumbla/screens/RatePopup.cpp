/*
 * Turns a star press into a review request and closes the popup, then returns to the win screen
 * when focus comes back. isClick carries the press from ClickRate to OnFocusReturn.
 */
#include "game/tumbla/screens/RatePopup.h"

#include "game/tumbla/screens/UiClick.h"

#include "game/sdk/InAppReview.h"
#include "game/sdk/MediationManager.h"
#include "game/tumbla/screens/ScreenAds.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

using namespace engine;

void RatePopup::Awake()
{
    const Ref<RatePopup> self = this;
    for (size_t i = 0; i < btns.size(); ++i)
        if (btns[i])
            btns[i]->onClick.AddListener([self, star = static_cast<int>(i) + 1] {
                if (self)
                    self->ClickRate(star);
            });
    OnClick(btnNoThank, *this, &RatePopup::ClickButtonNoThank);
}

void RatePopup::Show()
{
    BasePopup::Show();
    ScreenAds::ShowMrec(false);
}

void RatePopup::ClickRate(int)
{
    isClick = true;
    // Set before the review request, so it is already in place when the application resumes.
    QuorvexSDK::MediationManager::IsSkipResumeAds = true;
    if (auto* review = QuorvexSDK::InAppReview::Instance())
        review->RequestReviewFlow();
    Hide();
}

void RatePopup::ClickButtonNoThank()
{
    PlayUiClick();
    Hide();
    if (UIManager* ui = UIManager::Instance.Get())
        ui->SetCurrentScreen(SCREEN_CODE::WIN);
    ScreenAds::ShowMrec(true);
}

// The popup is already closed by then, so the screen manager hands the focus on.
void RatePopup::OnFocusReturn()
{
    if (!isClick)
        return;
    // Cleared first, so a later focus change does not return to the win screen again.
    isClick = false;
    ClickButtonNoThank();
}
