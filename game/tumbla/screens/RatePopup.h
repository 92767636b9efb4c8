#pragma once

#include "game/tumbla/screens/BasePopup.h"

#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

// The rating prompt, once after an early win. A star hands over to the platform's in-app review
// and the return from it shows no resume advertisement; "no thanks" (or that return) goes back
// to the win screen with its medium rectangle.
class RatePopup final : public BasePopup
{
public:
    std::vector<engine::Ref<engine::GameObject>> stars;
    std::vector<engine::Ref<engine::Button>> btns;
    engine::Ref<engine::Button> btnNoThank;
    bool isClick = false;

    void Show() override;
    void ClickRate(int star);
    void ClickButtonNoThank();
    // The application has its focus back: the return from the review flow, once per star.
    void OnFocusReturn();

protected:
    void Awake() override;
    std::string PopupName() const override { return "RATE"; }
};
