#include "game/tumbla/screens/ScreensTypes.h"

#include "game/tumbla/screens/HintView.h"
#include "game/tumbla/screens/HomeScreen.h"
#include "game/tumbla/screens/LoseScreen.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"

void RegisterScreensTypes()
{
    engine::TypeRegistry::Register<UIManager>("UIManager").Field("isNewMode", &UIManager::isNewMode);
    engine::TypeRegistry::Register<LoseScreen>("LoseScreen")
        .Field("lose", &LoseScreen::lose)
        .Field("isNewMode", &LoseScreen::isNewMode)
        .Field("timeWaitShowLose", &LoseScreen::timeWaitShowLose)
        .Field("timeFadeLose", &LoseScreen::timeFadeLose)
        .Field("timeShowLose", &LoseScreen::timeShowLose);
    engine::TypeRegistry::Register<HomeScreen>("HomeScreen");
    engine::TypeRegistry::Register<HintView>("HintView");
}
