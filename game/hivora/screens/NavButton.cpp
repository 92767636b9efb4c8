/*
 * Turns a tap on the object's Button into one call on the scene's UINavigation. Awake adds the
 * listener, and Run maps the chosen action to the navigation method.
 */
#include "game/hivora/screens/NavButton.h"

#include "game/hivora/screens/UINavigation.h"

#include "engine/core/GameObject.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"

namespace {

void Run(UINavigation& nav, NavButton::Action action)
{
    using Action = NavButton::Action;
    // There is no default case: an Action without a case here would fall through and the tap would
    // do nothing.
    switch (action) {
    case Action::Play:
        return nav.PlayClick();
    case Action::SelectLevel:
        return nav.SelectLevelClick();
    case Action::BackSelectLevel:
        return nav.BackSselectLevelClick();
    case Action::BackGamePlay:
        return nav.BackGamePlayClick();
    case Action::Home:
        return nav.HomeClick();
    case Action::ReplayInGame:
        return nav.ReplayInGameClick();
    case Action::ReplayOnResult:
        return nav.ReplayOnResultClick();
    case Action::NextLevel:
        return nav.NextLevelClick();
    case Action::SkipLevel:
        return nav.SkipLevelClick(false);
    case Action::ShowShop:
        return nav.ShowShopClick();
    case Action::FindingMode:
        return nav.FindingModeClick();
    case Action::BackFindingMode:
        return nav.BackFindingModeClick();
    }
}

} // namespace

void NavButton::Awake()
{
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Debug::LogErrorf("NavButton '{}': no Button to listen to", gameObject().name);
        return;
    }
    // The action is copied when Awake runs, so changing the field later does not alter the button.
    // The navigation is looked up at each tap instead, so it may appear after this button or be
    // absent.
    button->onClick.AddListener([action = action] {
        if (UINavigation* nav = UINavigation::Instance.Get())
            Run(*nav, action);
        else
            engine::Debug::LogWarning("NavButton: no navigation in this scene");
    });
}
