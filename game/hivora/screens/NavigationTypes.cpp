/*
 * Tells the type registry about the screen components, pairing each exposed member with a name.
 * RegisterNavigationTypes is the one entry point; it runs three file-local helpers, for the flow,
 * the level lists, and the results with their popups. The names are plain strings beside the
 * member pointers, so renaming a member does not rename its entry.
 */
#include "game/hivora/screens/NavigationTypes.h"

#include "game/hivora/screens/BonusUIManager.h"
#include "game/hivora/screens/LevelButton.h"
#include "game/hivora/screens/LevelFindingModeButton.h"
#include "game/hivora/screens/LevelFindingModeSelect.h"
#include "game/hivora/screens/LevelSelect.h"
#include "game/hivora/screens/NavButton.h"
#include "game/hivora/screens/PopupManager.h"
#include "game/hivora/screens/ResultButtonAnimations.h"
#include "game/hivora/screens/ResultUIMananger.h"
#include "game/hivora/screens/TestAnimPlayer.h"
#include "game/hivora/screens/UINavigation.h"

#include "engine/animation/Animator.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/AssetFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::TypeRegistry;

namespace {

// Covers the navigation itself and the buttons that drive it.
void RegisterFlow()
{
    TypeRegistry::Register<UINavigation>("UINavigation")
        .Field("selectLevelPanel", &UINavigation::selectLevelPanel)
        .Field("gamePlayPanel", &UINavigation::gamePlayPanel)
        .Field("resultPanel", &UINavigation::resultPanel)
        .Field("homePanel", &UINavigation::homePanel)
        .Field("findingModePanel", &UINavigation::findingModePanel)
        .Field("fadePanel", &UINavigation::fadePanel)
        .Field("animNoAds", &UINavigation::animNoAds)
        .Field("IstestMode", &UINavigation::IstestMode)
        .Field("buttonsIngame", &UINavigation::buttonsIngame);
    using Action = NavButton::Action;
    // Nothing ties this list to the enum at compile time. A new Action needs a value in
    // NavButton.h, a case in Run and an entry here. The enum is registered ahead of NavButton,
    // whose `action` field has this type.
    TypeRegistry::RegisterEnum<Action>("NavButton.Action", {{"Play", Action::Play},
                                                            {"SelectLevel", Action::SelectLevel},
                                                            {"BackSelectLevel", Action::BackSelectLevel},
                                                            {"BackGamePlay", Action::BackGamePlay},
                                                            {"Home", Action::Home},
                                                            {"ReplayInGame", Action::ReplayInGame},
                                                            {"ReplayOnResult", Action::ReplayOnResult},
                                                            {"NextLevel", Action::NextLevel},
                                                            {"SkipLevel", Action::SkipLevel},
                                                            {"ShowShop", Action::ShowShop},
                                                            {"FindingMode", Action::FindingMode},
                                                            {"BackFindingMode", Action::BackFindingMode}});
    // A button whose action is left unset keeps the member's default, Play.
    TypeRegistry::Register<NavButton>("NavButton").Field("action", &NavButton::action);
}

// Only the members that need wiring from outside are listed. Values worked out while running stay
// out.
void RegisterLists()
{
    // `lvButton` and `mPageIndex` are left out because LevelSelect::Awake fills them, the first
    // from the children of `content`; `mPageNumber` is computed from the level total. The order of
    // those children is therefore what sets the order of the slots.
    TypeRegistry::Register<LevelSelect>("LevelSelect")
        .Field("content", &LevelSelect::content)
        .Field("previosButton", &LevelSelect::previosButton)
        .Field("nextButton", &LevelSelect::nextButton)
        .Field("mainModeButton", &LevelSelect::mainModeButton);
    // The pictures, avatar and label are the members that LevelSlot::Show works with. LevelSlot is
    // abstract, so it has no entry of its own and its fields are listed under each concrete slot
    // type. `level` is not listed, since Show sets it.
    TypeRegistry::Register<LevelButton>("LevelButton")
        .Field("lockLvImg", &LevelButton::lockLvImg)
        .Field("unLockLvImg", &LevelButton::unLockLvImg)
        .Field("avatar", &LevelButton::avatar)
        .Field("levelNumTxt", &LevelButton::levelNumTxt)
        .Field("stars", &LevelButton::stars)
        .Field("lockIcon", &LevelButton::lockIcon);
    // This list has the same content and arrow fields as LevelSelect, but no main mode button.
    TypeRegistry::Register<LevelFindingModeSelect>("LevelFindingModeSelect")
        .Field("content", &LevelFindingModeSelect::content)
        .Field("previosButton", &LevelFindingModeSelect::previosButton)
        .Field("nextButton", &LevelFindingModeSelect::nextButton);
    // Repeats the shared slot fields for the second list and adds `tick` where LevelButton has
    // `stars` and `lockIcon`.
    TypeRegistry::Register<LevelFindingModeButton>("LevelFindingModeButton")
        .Field("lockLvImg", &LevelFindingModeButton::lockLvImg)
        .Field("unLockLvImg", &LevelFindingModeButton::unLockLvImg)
        .Field("levelNumTxt", &LevelFindingModeButton::levelNumTxt)
        .Field("tick", &LevelFindingModeButton::tick)
        .Field("avatar", &LevelFindingModeButton::avatar);
}

void RegisterResults()
{
    // `starsObj` is registered as a whole vector. Its order matters, as IE_Star lights the slots
    // from index 0 upwards.
    TypeRegistry::Register<ResultUIMananger>("ResultUIMananger")
        .Field("winPanel", &ResultUIMananger::winPanel)
        .Field("losePanel", &ResultUIMananger::losePanel)
        .Field("starsObj", &ResultUIMananger::starsObj);
    // `OnClaimComplete` is left out because callers hand it over at run time, and the two picture
    // boxes because Awake measures them.
    TypeRegistry::Register<PopupManager>("PopupManager")
        .Field("content1", &PopupManager::content1)
        .Field("content2", &PopupManager::content2)
        .Field("content3", &PopupManager::content3)
        .Field("content4", &PopupManager::content4)
        .Field("claimButton", &PopupManager::claimButton)
        .Field("coin", &PopupManager::coin)
        .Field("start", &PopupManager::start)
        .Field("end", &PopupManager::end)
        .Field("coinTxt", &PopupManager::coinTxt)
        .Field("coinHomeTxt", &PopupManager::coinHomeTxt)
        .Field("randomCoinTxt", &PopupManager::randomCoinTxt)
        .Field("content3Img", &PopupManager::content3Img)
        .Field("content4Img", &PopupManager::content4Img)
        .Field("content2Close", &PopupManager::content2Close)
        .Field("content3Close", &PopupManager::content3Close)
        .Field("content4Close", &PopupManager::content4Close);
    // These types are registered by name alone, without fields. The result button animations keep
    // their delays and scales as constants in code, so changing one means changing
    // ResultButtonAnimations.cpp. Their abstract base, ResultButtonAnimation, has no entry.
    TypeRegistry::Register<BonusUIManager>("BonusUIManager");
    TypeRegistry::Register<NextButtonAnimation>("NextButtonAnimation");
    TypeRegistry::Register<ReplayButtonAnimation>("ReplayButtonAnimation");
    TypeRegistry::Register<SelectLevelButtonAnimation>("SelectLevelButtonAnimation");
    TypeRegistry::Register<SkipButtonOnResultAnimation>("SkipButtonOnResultAnimation");
    TypeRegistry::Register<TestAnimPlayer>("TestAnimPlayer");
}

} // namespace

void RegisterNavigationTypes()
{
    RegisterFlow();
    RegisterLists();
    RegisterResults();
}
