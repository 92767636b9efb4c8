/*
 * Decides whether a touch may draw: IsOverButton returns true when the point is clear of the
 * buttons and false when it is blocked.
 */
#include "game/tumbla/screens/GameScreen.h"

#include "engine/core/GameObject.h"

#include <cmath>

bool GameScreen::IsOverButton(engine::Vector3 input) const
{
    for (const auto& popup : activePopup)
        if (popup && popup->activeInHierarchy())
            return false;
    for (const auto& button : buttonsIngame) {
        if (!button)
            continue;
        const engine::Vector3 at = button->transform().position();
        // A button at (2, 3) and a touch at (2.5, 3.4) are about 0.64 apart, so the touch is
        // blocked.
        if (std::hypot(at.x - input.x, at.y - input.y) < BUTTON_REACH)
            return false;
    }
    return true;
}

void GameScreen::OnDestroy()
{
    // Cleared just by its current holder, so a newer screen stays registered.
    if (Instance.Get() == this)
        Instance = nullptr;
}
