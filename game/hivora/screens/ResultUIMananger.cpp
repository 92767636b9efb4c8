#include "game/hivora/screens/ResultUIMananger.h"

#include "game/hivora/screens/UINavigation.h"

#include "game/tumbla/screens/LoseScreen.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

using namespace engine;

void ResultUIMananger::Awake()
{
    if (nextButton)
        nextButton->onClick.AddListener([] {
            if (UINavigation* nav = UINavigation::Instance.Get())
                nav->NextLevelClick();
        });
    if (replayButton)
        replayButton->onClick.AddListener([] {
            if (UINavigation* nav = UINavigation::Instance.Get())
                nav->ReplayOnResultClick();
        });
}

void ResultUIMananger::Init(bool isWin, int star)
{
    Trace::Emit("result_panel", {{"win", isWin}, {"stars", star}});
    if (winGroup)
        winGroup->SetActive(isWin);
    if (starsTxt)
        starsTxt->text = isWin ? std::string(static_cast<size_t>(star), '*') : std::string();
    if (isWin)
        return;
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnLose();
    if (loseScreen)
        loseScreen->Show();
    else
        Debug::LogWarning("ResultUIMananger: no lose screen; the level waits for a replay tap");
}
