/*
 * Fills one slot from a level's index, lock state and star count, and passes the slot's level to
 * UINavigation when it is selected.
 */
#include "game/hivora/screens/LevelButton.h"

#include "game/hivora/screens/LevelSelect.h"
#include "game/hivora/screens/ScreenClicks.h"
#include "game/hivora/screens/UINavigation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <string>

using namespace engine;

void LevelButton::Init(LevelSelect* owner, int index, bool isUnlock, int star)
{
    levelSelect = owner;
    Show(index, isUnlock, std::to_string(index + 1));
    SetupStar(star);
    if (lockIcon)
        lockIcon->SetActive(!isUnlock);
}

void LevelButton::SetupStar(int star)
{
    for (size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i] || stars[i]->transform().childCount() == 0)
            continue;
        // With a star count of 2, the lit stars at 0 and 1 show and the one at 2 is hidden; -1
        // hides them all.
        stars[i]->transform().GetChild(0).gameObject().SetActive(static_cast<int>(i) < star);
    }
}

void LevelButton::SelectedLevel()
{
    // A time scale changed by an earlier pause would otherwise carry over into the level.
    Time::timeScale = 1.0f;
    ButtonClickSound();
    if (UINavigation* nav = UINavigation::Instance.Get())
        nav->LevelSelected(level);
}
