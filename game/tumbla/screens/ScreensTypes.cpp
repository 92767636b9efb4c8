#include "game/tumbla/screens/ScreensTypes.h"

#include "game/tumbla/screens/ButtonAnimations.h"
#include "game/tumbla/screens/DebugView.h"
#include "game/tumbla/screens/HintView.h"
#include "game/tumbla/screens/HomeScreen.h"
#include "game/tumbla/screens/LoadingScene.h"
#include "game/tumbla/screens/LoadingScreen.h"
#include "game/tumbla/screens/SystemCheck.h"
#include "game/tumbla/screens/ToolView.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/reflect/TypeRegistry.h"

void RegisterScreensTypes()
{
    engine::TypeRegistry::Register<UIManager>("UIManager");
    engine::TypeRegistry::Register<HomeScreen>("HomeScreen");
    engine::TypeRegistry::Register<HintView>("HintView");
    engine::TypeRegistry::Register<LoadingScreen>("LoadingScreen").Field("loading", &LoadingScreen::loading);
    engine::TypeRegistry::Register<SystemCheck>("SystemCheck")
        .Field("isLoading", &SystemCheck::isLoading)
        .Field("_showFPS", &SystemCheck::_showFPS)
        .Field("_frequency", &SystemCheck::_frequency)
        .Field("_internetDailog", &SystemCheck::_internetDailog)
        .Field("wifiButton", &SystemCheck::wifiButton)
        .Field("fpsLabel", &SystemCheck::fpsLabel);
    engine::TypeRegistry::Register<DebugView>("DebugView")
        .Field("toggleNoAds", &DebugView::toggleNoAds)
        .Field("toggleHackLevel", &DebugView::toggleHackLevel)
        .Field("input", &DebugView::input)
        .Field("addMoneyButton", &DebugView::addMoneyButton);
    engine::TypeRegistry::Register<ToolView>("ToolView");
    engine::TypeRegistry::Register<LoadingScene>("LoadingScene").Field("loadingImg", &LoadingScene::loadingImg);
    engine::TypeRegistry::Register<NoadsBtnAnimation>("NoadsBtnAnimation");
    engine::TypeRegistry::Register<PlayButtonAnimation>("PlayButtonAnimation");
    engine::TypeRegistry::Register<OuchTextAnimation>("OuchTextAnimation")
        .Field("ouchObj", &OuchTextAnimation::ouchObj);
}
