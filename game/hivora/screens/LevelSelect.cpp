/*
 * Draws one page of the regular level list from the saved progress and moves between pages. Awake
 * gathers the slots, picks the opening page and wires the buttons; OnEnable, CallInit and both
 * arrow clicks then go through Init, which redraws each slot for the page it is given. Init relies
 * on the slot list that Awake fills, and a slot's place in that list decides its level.
 */
#include "game/hivora/screens/LevelSelect.h"

#include "game/hivora/screens/LevelButton.h"
#include "game/hivora/screens/ScreenClicks.h"

#include "game/core/CONFIG.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <string>

using namespace engine;
using Hivora::Data;

// With 300 levels there are 50 pages, so a stored level of 300 gives 300 / 6 = 50, which the clamp
// brings back to 49, the last page index.
void LevelSelect::Awake()
{
    lvButton = LevelPages::Slots<LevelButton>(content);
    // A "current_level" past the list (a skip of the last level plays one more) opens the last page.
    mPageIndex = std::clamp(PlayerPrefs::GetInt(Data::CURRENT_LEVEL, 0) / PER_PAGE, 0, mPageNumber - 1);
    // Init takes the presence of a level's key, not its value, as "unlocked", so level 0 gets a
    // key holding 0 stars to be open on a fresh profile.
    const std::string first = std::string(Data::LEVEL_KEY) + "0";
    if (!PlayerPrefs::HasKey(first))
        PlayerPrefs::SetInt(first, 0);
    OnClick(previosButton, *this, &LevelSelect::PreviosClick);
    OnClick(nextButton, *this, &LevelSelect::NextClick);
    OnClick(mainModeButton, *this, &LevelSelect::BackToMainMode);
}

void LevelSelect::OnEnable()
{
    Init(mPageIndex);
    Time::timeScale = 0.0f;
}

void LevelSelect::OnDisable()
{
    Time::timeScale = 1.0f;
}

void LevelSelect::CallInit()
{
    Init(mPageIndex);
}

void LevelSelect::Init(int page)
{
    LevelPages::SetButtons(previosButton.Get(), nextButton.Get(), page, mPageNumber);
    Debug::Logf("check hack level:{}", CONFIG::IS_HACK_LEVEL);
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json stars = nlohmann::json::array();
    for (size_t i = 0; i < lvButton.size(); ++i) {
        LevelButton* button = lvButton[i].Get();
        if (!button)
            continue;
        // Page 2, slot 3 shows level 2 * 6 + 3 = 15. A slot without a button is skipped but still
        // uses up its number, so the others keep theirs.
        const int level = page * PER_PAGE + static_cast<int>(i);
        const bool exists = level < Data::TOTAL_LEVEL;
        button->gameObject().SetActive(exists);
        if (!exists)
            continue;
        const std::string key = Data::LEVEL_KEY + std::to_string(level);
        // -1 stands for locked and 0 for open without stars; `star >= 0` below is the unlock test.
        int star = -1;
        if (PlayerPrefs::HasKey(key))
            star = PlayerPrefs::GetInt(key, 0);
        else if (CONFIG::IS_HACK_LEVEL)
            star = 0;
        button->Init(this, level, star >= 0, star);
        levels.push_back(level);
        stars.push_back(star);
    }
    Trace::Emit("level_page", {{"list", "levels"}, {"page", page}, {"levels", levels}, {"stars", stars}});
}

void LevelSelect::NextClick()
{
    ButtonClickSound();
    mPageIndex = LevelPages::Step(mPageIndex, 1, mPageNumber);
    Init(mPageIndex);
}

void LevelSelect::PreviosClick()
{
    ButtonClickSound();
    mPageIndex = LevelPages::Step(mPageIndex, -1, mPageNumber);
    Init(mPageIndex);
}

void LevelSelect::BackToMainMode()
{
    Time::timeScale = 1.0f;
    SceneManager::LoadScene(UIManager::SCENE_GAMEPLAY);
}
