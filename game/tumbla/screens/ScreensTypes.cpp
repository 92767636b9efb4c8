/*
 * Ties text names to the screen components, to fields of theirs and to two enums, so content can
 * refer to them by name. RegisterScreensTypes is one run of TypeRegistry calls: the enums come
 * first, then the components, with Field calls that pair a key with a member pointer. The keys are
 * separate from the C++ names, so renaming a member leaves its key as it was, while changing a key
 * cuts off content that uses the old one. Some members are left out because code fills them at run
 * time, such as ShopPopup::listShopItem.
 */
#include "game/tumbla/screens/ScreensTypes.h"

#include "game/tumbla/screens/ButtonAnimations.h"
#include "game/tumbla/screens/CheckPointer.h"
#include "game/tumbla/screens/CommandPopup.h"
#include "game/tumbla/screens/ContentPoint.h"
#include "game/tumbla/screens/DebugView.h"
#include "game/tumbla/screens/DisableDraw.h"
#include "game/tumbla/screens/DrawView.h"
#include "game/tumbla/screens/EffectGetMoney.h"
#include "game/tumbla/screens/GameScreen.h"
#include "game/tumbla/screens/HintView.h"
#include "game/tumbla/screens/HomeScreen.h"
#include "game/tumbla/screens/LoadingScene.h"
#include "game/tumbla/screens/LoadingScreen.h"
#include "game/tumbla/screens/LoseScreen.h"
#include "game/tumbla/screens/PointHint.h"
#include "game/tumbla/screens/RatePopup.h"
#include "game/tumbla/screens/RewardScreen.h"
#include "game/tumbla/screens/SettingPopup.h"
#include "game/tumbla/screens/ShopItemView.h"
#include "game/tumbla/screens/ShopPopup.h"
#include "game/tumbla/screens/SystemCheck.h"
#include "game/tumbla/screens/ToggleView.h"
#include "game/tumbla/screens/ToolView.h"
#include "game/tumbla/screens/UIManager.h"
#include "game/tumbla/screens/WinScreen.h"

#include "game/tumbla/drawing/DrawingManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/AssetFields.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::TypeRegistry;

// Each statement stands alone: a new component needs its own Register call, and a new content
// field needs a Field call on its chain, or content has no name to reach it by.
void RegisterScreensTypes()
{
    // Content names these values by text, so the strings must stay the same even if the
    // enumerators are reordered or renumbered.
    TypeRegistry::RegisterEnum<HINT_TYPE>("HINT_TYPE", {{"HINT", HINT_TYPE::HINT},
                                                        {"TUTORIAL", HINT_TYPE::TUTORIAL},
                                                        {"TUTORIAL_CLICK", HINT_TYPE::TUTORIAL_CLICK},
                                                        {"TEXT", HINT_TYPE::TEXT}});
    TypeRegistry::RegisterEnum<DRAW_TYPE>(
        "DRAW_TYPE", {{"LINE", DRAW_TYPE::LINE}, {"CIRCLE", DRAW_TYPE::CIRCLE}, {"NONE", DRAW_TYPE::NONE}});

    // The key "interLoading" differs from its member, _interLoading. That field may stay empty:
    // UIManager::InterLoading then builds an overlay of its own. With isNewMode set,
    // UIManager::Start returns before it credits coins or shows the home screen.
    TypeRegistry::Register<UIManager>("UIManager")
        .Field("isNewMode", &UIManager::isNewMode)
        .Field("homeScreen", &UIManager::homeScreen)
        .Field("winScreen", &UIManager::winScreen)
        .Field("loseScreen", &UIManager::loseScreen)
        .Field("rewardScreen", &UIManager::rewardScreen)
        .Field("mark", &UIManager::mark)
        .Field("settingPopup", &UIManager::settingPopup)
        .Field("shopPopup", &UIManager::shopPopup)
        .Field("commandPopup", &UIManager::commandPopup)
        .Field("ratePopup", &UIManager::ratePopup)
        .Field("noAds", &UIManager::noAds)
        .Field("interLoading", &UIManager::_interLoading);
    TypeRegistry::Register<HomeScreen>("HomeScreen")
        .Field("lbLevel", &HomeScreen::lbLevel)
        .Field("lbMoney", &HomeScreen::lbMoney)
        .Field("lbNumbHint", &HomeScreen::lbNumbHint)
        .Field("drawingManager", &HomeScreen::drawingManager)
        .Field("btnHint", &HomeScreen::btnHint)
        .Field("btnSkip", &HomeScreen::btnSkip)
        .Field("btnReplay", &HomeScreen::btnReplay)
        .Field("btnShop", &HomeScreen::btnShop)
        .Field("btnSetting", &HomeScreen::btnSetting)
        .Field("contentHint", &HomeScreen::contentHint)
        .Field("contentAds", &HomeScreen::contentAds)
        .Field("hintTut", &HomeScreen::hintTut)
        .Field("listGo", &HomeScreen::listGo)
        .Field("btnNewMode", &HomeScreen::btnNewMode)
        .Field("iconNew", &HomeScreen::iconNew);
    // If UIManager::winScreen is empty, ShowWin moves to the next level and reloads the scene
    // instead of showing a result.
    TypeRegistry::Register<WinScreen>("WinScreen")
        .Field("lbLevel", &WinScreen::lbLevel)
        .Field("lbMoney", &WinScreen::lbMoney)
        .Field("effect", &WinScreen::effect)
        .Field("btnNo", &WinScreen::btnNo)
        .Field("btnYes", &WinScreen::btnYes)
        .Field("mark", &WinScreen::mark)
        .Field("mrecObj", &WinScreen::mrecObj)
        .Field("noMrecObj", &WinScreen::noMrecObj);
    // This isNewMode belongs to the lose screen alone; UIManager has its own member under the same
    // key, and setting one does not set the other.
    TypeRegistry::Register<LoseScreen>("LoseScreen")
        .Field("lose", &LoseScreen::lose)
        .Field("isNewMode", &LoseScreen::isNewMode);
    TypeRegistry::Register<RewardScreen>("RewardScreen")
        .Field("listDot", &RewardScreen::listDot)
        .Field("btnGetAds", &RewardScreen::btnGetAds)
        .Field("btnNoThank", &RewardScreen::btnNoThank);
    TypeRegistry::Register<EffectGetMoney>("EffectGetMoney")
        .Field("target", &EffectGetMoney::target)
        .Field("money", &EffectGetMoney::money);
    // spriteDot is read by position, skin id - 1, so its order in content matters: the third
    // sprite goes to skin 3. listShopItem has no key because InitUI fills it. columns and
    // itemSpacing start at 3 and 190 by 230 before content sets them.
    TypeRegistry::Register<ShopPopup>("ShopPopup")
        .Field("spriteDot", &ShopPopup::spriteDot)
        .Field("shopItemView", &ShopPopup::shopItemView)
        .Field("btnClose", &ShopPopup::btnClose)
        .Field("columns", &ShopPopup::columns)
        .Field("itemSpacing", &ShopPopup::itemSpacing);
    // shopPopup and skinId are left out because Init sets them on each view. An empty button field
    // is filled in Awake from the view's own object.
    TypeRegistry::Register<ShopItemView>("ShopItemView")
        .Field("lbName", &ShopItemView::lbName)
        .Field("lbMoney", &ShopItemView::lbMoney)
        .Field("iconMedium", &ShopItemView::iconMedium)
        .Field("iconBig", &ShopItemView::iconBig)
        .Field("tickGO", &ShopItemView::tickGO)
        .Field("button", &ShopItemView::button);
    // ShopPopup::SelectSkin opens this popup when the coins fall short of a skin's cost.
    TypeRegistry::Register<CommandPopup>("CommandPopup")
        .Field("effect", &CommandPopup::effect)
        .Field("lbMoney", &CommandPopup::lbMoney)
        .Field("btnAds", &CommandPopup::btnAds)
        .Field("btnClose", &CommandPopup::btnClose)
        .Field("bg", &CommandPopup::bg)
        .Field("mark", &CommandPopup::mark);
    // SettingPopup::Awake looks for a Button on the object of each toggle, so both toggles need
    // one there to react to taps.
    TypeRegistry::Register<SettingPopup>("SettingPopup")
        .Field("toggleSound", &SettingPopup::toggleSound)
        .Field("toggleVibrate", &SettingPopup::toggleVibrate)
        .Field("btnClose", &SettingPopup::btnClose);
    // The on/off state has no key: the owner sets it through SetIsOn, as SettingPopup::Setup does
    // from the stored status.
    TypeRegistry::Register<ToggleView>("ToggleView")
        .Field("bar", &ToggleView::bar)
        .Field("img", &ToggleView::img)
        .Field("colorSelect", &ToggleView::colorSelect)
        .Field("colorUnSelect", &ToggleView::colorUnSelect);
    TypeRegistry::Register<RatePopup>("RatePopup")
        .Field("stars", &RatePopup::stars)
        .Field("btns", &RatePopup::btns)
        .Field("btnNoThank", &RatePopup::btnNoThank);
    TypeRegistry::Register<GameScreen>("GameScreen")
        .Field("buttonsIngame", &GameScreen::buttonsIngame)
        .Field("activePopup", &GameScreen::activePopup);
    TypeRegistry::Register<HintView>("HintView")
        .Field("hintType", &HintView::hintType)
        .Field("drawType", &HintView::drawType)
        .Field("isLoop", &HintView::isLoop)
        .Field("lineRenderer", &HintView::lineRenderer)
        .Field("handLine", &HintView::handLine)
        .Field("contentPos", &HintView::contentPos)
        .Field("contentText", &HintView::contentText)
        .Field("handCircle", &HintView::handCircle)
        .Field("circle", &HintView::circle)
        .Field("handClick", &HintView::handClick)
        .Field("animCircle", &HintView::animCircle)
        .Field("speedLine", &HintView::speedLine)
        .Field("speedCircle", &HintView::speedCircle);
    TypeRegistry::Register<ContentPoint>("ContentPoint").Field("hint", &ContentPoint::hint);
    // Registered without fields: content sets nothing on this component or the two after it, but
    // still needs their names.
    TypeRegistry::Register<PointHint>("PointHint");
    TypeRegistry::Register<CheckPointer>("CheckPointer");
    TypeRegistry::Register<DisableDraw>("DisableDraw");
    TypeRegistry::Register<DrawView>("DrawView")
        .Field("canvas", &DrawView::canvas)
        .Field("img", &DrawView::img)
        .Field("left", &DrawView::left)
        .Field("right", &DrawView::right)
        .Field("up", &DrawView::up)
        .Field("down", &DrawView::down);
    TypeRegistry::Register<LoadingScreen>("LoadingScreen").Field("loading", &LoadingScreen::loading);
    // The keys repeat the member names exactly, with the underscores and the spelling
    // _internetDailog, and content must match them. _showFPS is read once, in Start, so only a
    // value set before then starts the sampler; _frequency is read again for each sample.
    // platformDevice has no key: IsMobileDevice fills it.
    TypeRegistry::Register<SystemCheck>("SystemCheck")
        .Field("isLoading", &SystemCheck::isLoading)
        .Field("_showFPS", &SystemCheck::_showFPS)
        .Field("_frequency", &SystemCheck::_frequency)
        .Field("_internetDailog", &SystemCheck::_internetDailog)
        .Field("wifiButton", &SystemCheck::wifiButton)
        .Field("fpsLabel", &SystemCheck::fpsLabel);
    TypeRegistry::Register<DebugView>("DebugView")
        .Field("toggleNoAds", &DebugView::toggleNoAds)
        .Field("toggleHackLevel", &DebugView::toggleHackLevel)
        .Field("input", &DebugView::input)
        .Field("addMoneyButton", &DebugView::addMoneyButton);
    // levels and str have no keys, since CreateListDefault and GenData produce them.
    TypeRegistry::Register<ToolView>("ToolView");
    TypeRegistry::Register<LoadingScene>("LoadingScene").Field("loadingImg", &LoadingScene::loadingImg);
    TypeRegistry::Register<NoadsBtnAnimation>("NoadsBtnAnimation");
    TypeRegistry::Register<PlayButtonAnimation>("PlayButtonAnimation");
    TypeRegistry::Register<OuchTextAnimation>("OuchTextAnimation").Field("ouchObj", &OuchTextAnimation::ouchObj);
}
