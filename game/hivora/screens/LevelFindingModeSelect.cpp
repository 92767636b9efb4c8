/*
 * Shows one page of levels by refilling a fixed set of slots, which Awake collects once. The page
 * buttons change mPageIndex and then call Init, which reads the saved progress anew, sets up each
 * slot and sends the resulting page to the trace.
 */
#include "game/hivora/screens/LevelFindingModeSelect.h"

#include "game/hivora/screens/LevelFindingModeButton.h"
#include "game/hivora/screens/ScreenClicks.h"
#include "game/hivora/screens/UINavigation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Trace.h"
#include "engine/ui/Button.h"

using namespace engine;
using Hivora::Data;

void LevelFindingModeSelect::Awake()
{
    lvButton = LevelPages::Slots<LevelFindingModeButton>(content);
    mPageIndex = 0;
    OnClick(previosButton, *this, &LevelFindingModeSelect::PreviosClick);
    OnClick(nextButton, *this, &LevelFindingModeSelect::NextClick);
}

void LevelFindingModeSelect::OnEnable()
{
    // The page index survives disabling, so the list reopens on the page it was left on, with
    // fresh progress.
    Init(mPageIndex);
}

void LevelFindingModeSelect::CallInit()
{
    Init(mPageIndex);
}

void LevelFindingModeSelect::Init(int page)
{
    LevelPages::SetButtons(previosButton.Get(), nextButton.Get(), page, mPageNumber);
    const UINavigation* nav = UINavigation::Instance.Get();
    const bool testMode = nav && nav->IstestMode;
    // Both saved values are zero-based level indexes that include the level itself: the default 0
    // unlocks the first level, and the default -1 marks none as passed.
    const int unlockedUpTo = PlayerPrefs::GetInt(Data::LEVEL_FINDING_HOME, 0);
    const int passedUpTo = PlayerPrefs::GetInt(Data::PASS_FINDINGMODE_LEVEL, -1);
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json unlocked = nlohmann::json::array();
    nlohmann::json passed = nlohmann::json::array();
    for (size_t i = 0; i < lvButton.size(); ++i) {
        LevelFindingModeButton* button = lvButton[i].Get();
        // A lost slot still uses up its position, so the slots after it keep their level numbers.
        if (!button)
            continue;
        // On page 3, slot 5 gives 3 * 8 + 5 = 29, the last of 30 levels; slots 6 and 7 give 30 and
        // 31, which do not exist.
        const int level = page * PER_PAGE + static_cast<int>(i);
        const bool exists = level < Data::TOTAL_FINDING_HOME;
        button->gameObject().SetActive(exists);
        if (!exists)
            continue;
        const bool isUnlock = unlockedUpTo >= level || testMode;
        const bool isPass = passedUpTo >= level;
        button->Init(this, level, isUnlock, isPass);
        levels.push_back(level);
        unlocked.push_back(isUnlock);
        // Combined with the unlock state just as the button's tick is, so the trace matches what
        // the slot shows.
        passed.push_back(isUnlock && isPass);
    }
    Trace::Emit(
        "level_page",
        {{"list", "finding_home"}, {"page", page}, {"levels", levels}, {"unlocked", unlocked}, {"passed", passed}});
}

void LevelFindingModeSelect::NextClick()
{
    ButtonClickSound();
    // The new index is stored before Init, so a later OnEnable or CallInit refills this same page.
    mPageIndex = LevelPages::Step(mPageIndex, 1, mPageNumber);
    Init(mPageIndex);
}

void LevelFindingModeSelect::PreviosClick()
{
    ButtonClickSound();
    mPageIndex = LevelPages::Step(mPageIndex, -1, mPageNumber);
    Init(mPageIndex);
}
