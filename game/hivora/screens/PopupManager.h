#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

// The Hivora mode's four popups: the reward after an advertisement ("+" amount and a claim
// button), the coin count, the unlocked skin and the unlocked background. A claim is taken
// once: the first tap takes the stored callback and disables the claim button, and the
// callback runs when the button's exit ends (or is cut short), never twice. An unlocked item's
// picture shows at its native size, shrunk to fit the box its popup gives it.
class PopupManager final : public engine::MonoBehaviour
{
public:
    std::function<void()> OnClaimComplete;

    engine::Ref<engine::GameObject> content1; // reward
    engine::Ref<engine::GameObject> content2; // coin count
    engine::Ref<engine::GameObject> content3; // unlocked skin
    engine::Ref<engine::GameObject> content4; // unlocked background
    engine::Ref<engine::GameObject> claimButton;
    engine::Ref<engine::GameObject> coin;
    engine::Ref<engine::Transform> start;
    engine::Ref<engine::Transform> end;
    engine::Ref<engine::Text> coinTxt;
    engine::Ref<engine::Text> coinHomeTxt;
    engine::Ref<engine::Text> randomCoinTxt;
    engine::Ref<engine::Image> content3Img;
    engine::Ref<engine::Image> content4Img;
    // The close buttons of the coin-count, skin and background popups.
    engine::Ref<engine::Button> content2Close;
    engine::Ref<engine::Button> content3Close;
    engine::Ref<engine::Button> content4Close;

    void OnShow(int t, std::function<void()> callback);
    void ClaimClick();
    void ShowContent2(std::function<void()> callback);
    void HideContent2();
    void ShowContent3(std::shared_ptr<engine::Sprite> spr);
    void Hidecontent3();
    void ShowContent4(std::shared_ptr<engine::Sprite> spr);
    void Hidecontent4();
    void SetNullOnClaim();

protected:
    void Awake() override;

private:
    void SetClaimInteractable(bool interactable) const;
    // The claim button's exit: a shake, then a shrink to nothing; `done` once it ends or is cut short.
    void ShakeAndShrinkClaim(std::function<void()> done);
    void PopIn(engine::GameObject* popup, engine::Image* image, engine::Vector2 box,
               std::shared_ptr<engine::Sprite> spr);

    // The pictures' boxes as authored, before a native size replaced them.
    engine::Vector2 mContent3Box, mContent4Box;
};
