/*
 * Runs the reward, coin count, skin and background popups. The reward path goes from OnShow, which
 * stores the caller's callback, through ClaimClick, which takes it, to ShakeAndShrinkClaim, which
 * calls it when the button's exit ends. The skin and background popups share PopIn, which fits the
 * picture to a box measured in Awake. Tweens on the claim button carry it as their target, so a
 * new animation can first cut the old one.
 */
#include "game/hivora/screens/PopupManager.h"

#include "game/hivora/flow/Data.h"
#include "game/hivora/flow/GameManager.h"
#include "game/hivora/screens/CoinLabel.h"
#include "game/hivora/screens/ScreenClicks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Trace.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>
#include <utility>

using namespace engine;

namespace {

void Show(const Ref<GameObject>& popup, bool show)
{
    if (popup)
        popup->SetActive(show);
}

// A missing image or rect gives a zero box, which FitNativeSize takes as "no limit".
Vector2 BoxOf(const Image* image)
{
    const RectTransform* rect = image ? image->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->sizeDelta : Vector2{};
}

// A background is a whole screen tall: at its native size it would cover the popup's title
// and its close button, so a picture larger than its box is shrunk into it, keeping its shape.
void FitNativeSize(Image& image, Vector2 box)
{
    image.SetNativeSize();
    RectTransform* rect = image.GetComponent<RectTransform>();
    if (!rect || box.x <= 0.0f || box.y <= 0.0f || rect->sizeDelta.x <= 0.0f || rect->sizeDelta.y <= 0.0f)
        return;
    // The smaller ratio wins and 1 caps it, so a small picture is never enlarged. For a 300 x 400
    // box and a 1080 x 1920 picture the ratios are 0.278 and 0.208; the second gives 225 x 400.
    const float k = std::min({1.0f, box.x / rect->sizeDelta.x, box.y / rect->sizeDelta.y});
    rect->sizeDelta = {rect->sizeDelta.x * k, rect->sizeDelta.y * k};
}

} // namespace

void PopupManager::Awake()
{
    for (const Ref<GameObject>& popup : {content1, content2, content3, content4})
        Show(popup, false);
    // Must be read before the first PopIn, because SetNativeSize overwrites the size that serves
    // as the box.
    mContent3Box = BoxOf(content3Img.Get());
    mContent4Box = BoxOf(content4Img.Get());
    if (claimButton)
        if (Button* button = claimButton->GetComponent<Button>())
            OnClick(Ref<Button>(button), *this, &PopupManager::ClaimClick);
    OnClick(content2Close, *this, &PopupManager::HideContent2);
    OnClick(content3Close, *this, &PopupManager::Hidecontent3);
    OnClick(content4Close, *this, &PopupManager::Hidecontent4);
}

void PopupManager::SetClaimInteractable(bool interactable) const
{
    if (claimButton)
        if (Button* button = claimButton->GetComponent<Button>())
            button->SetInteractable(interactable);
}

void PopupManager::OnShow(int t, std::function<void()> callback)
{
    OnClaimComplete = std::move(callback);
    // An amount of 0 or less leaves the label's text as it was.
    if (t > 0 && randomCoinTxt)
        randomCoinTxt->text = "+" + std::to_string(t);
    Show(content1, true);
    SetClaimInteractable(true);
    Trace::Emit("popup", {{"popup", "reward"}, {"amount", t}});
    if (!claimButton)
        return;
    Transform& button = claimButton->transform();
    DOKill(button);
    // A claim leaves the button at scale 0, so the entrance sets its own start: 0.5, up to 1.1,
    // then 1 after 0.35 s in total.
    button.SetLocalScale({0.5f, 0.5f, 1.0f});
    DOTween::Sequence()
        .Append(DOScale(button, Vector3{1.1f, 1.1f, 1.0f}, 0.25f))
        .Append(DOScale(button, Vector3{1.0f, 1.0f, 1.0f}, 0.1f))
        .SetTarget(button);
}

// `done` must be callable: without a claim button it is called directly, before this method
// returns.
void PopupManager::ShakeAndShrinkClaim(std::function<void()> done)
{
    if (!claimButton) {
        done();
        return;
    }
    Transform& button = claimButton->transform();
    DOKill(button);
    // Whichever of the end and a cut comes first runs `done`, once.
    auto once = std::make_shared<std::function<void()>>(std::move(done));
    // Both handlers share one holder, and it is emptied before the call, so a kill that arrives
    // while `done` is running finds nothing left to run.
    auto finish = [once] {
        if (*once)
            std::exchange(*once, nullptr)();
    };
    DOTween::Sequence()
        .Append(DOShakePosition(button, 0.1f, 0.1f, 10, 20.0f, false, true))
        .Append(DOScale(button, Vector3{0.0f, 0.0f, 1.0f}, 0.2f))
        .SetTarget(button)
        .OnComplete(finish)
        .OnKill(finish);
}

void PopupManager::ClaimClick()
{
    if (!content1 || !content1->activeSelf())
        return;
    // The button is disabled from the first tap until the next OnShow, which blocks a second claim
    // during the exit animation.
    if (const Button* button = claimButton ? claimButton->GetComponent<Button>() : nullptr)
        if (!button->interactable())
            return;
    SetClaimInteractable(false);
    // Taken out of the member at once, so a callback stored while the exit is still playing is
    // kept for its own claim.
    std::function<void()> claimed = std::exchange(OnClaimComplete, nullptr);
    ButtonClickSound();
    Trace::Emit("popup_claim", {{"callback", static_cast<bool>(claimed)}});
    // The callback is held by value and the popup by Ref: if the popup is gone by then, the
    // callback still runs and only the hiding is skipped.
    ShakeAndShrinkClaim([self = Ref<PopupManager>(this), claimed = std::move(claimed)] {
        if (claimed)
            claimed();
        if (PopupManager* popup = self.Get())
            Show(popup->content1, false);
    });
}

void PopupManager::ShowContent2(std::function<void()> callback)
{
    OnClaimComplete = std::move(callback);
    Show(content2, true);
    ButtonClickSound();
    if (coinTxt)
        coinTxt->text = CoinLabel::Format(PlayerPrefs::GetInt(Hivora::Data::GAME_COIN, 0));
    // Drawing is switched off when the claim button's exit ends or is cut, or at once if there is
    // no claim button.
    ShakeAndShrinkClaim([] {
        if (Hivora::GameManager* game = Hivora::GameManager::Instance.Get())
            game->CanDraw = false;
    });
}

void PopupManager::HideContent2()
{
    ButtonClickSound();
    Show(content2, false);
}

void PopupManager::PopIn(GameObject* popup, Image* image, Vector2 box, std::shared_ptr<Sprite> spr)
{
    if (!popup)
        return;
    popup->SetActive(true);
    if (image) {
        image->sprite = std::move(spr);
        FitNativeSize(*image, box);
    }
    Transform& transform = popup->transform();
    // An earlier pop-in still running would fight the new one over the scale, so it is stopped
    // before the restart from 0.5.
    DOKill(transform);
    transform.SetLocalScale(Vector3::one() * 0.5f);
    DOScale(transform, 1.0f, 0.3f);
}

void PopupManager::ShowContent3(std::shared_ptr<Sprite> spr)
{
    Trace::Emit("popup", {{"popup", "skin"}});
    PopIn(content3.Get(), content3Img.Get(), mContent3Box, std::move(spr));
}

void PopupManager::Hidecontent3()
{
    ButtonClickSound();
    Show(content3, false);
}

void PopupManager::ShowContent4(std::shared_ptr<Sprite> spr)
{
    Trace::Emit("popup", {{"popup", "background"}});
    PopIn(content4.Get(), content4Img.Get(), mContent4Box, std::move(spr));
}

void PopupManager::Hidecontent4()
{
    ButtonClickSound();
    Show(content4, false);
}

// Drops a callback that is still waiting. One already taken by ClaimClick is out of reach and
// still runs.
void PopupManager::SetNullOnClaim()
{
    OnClaimComplete = nullptr;
}
