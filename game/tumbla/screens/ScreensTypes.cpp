#include "game/tumbla/screens/ScreensTypes.h"

#include "game/tumbla/screens/HintView.h"
#include "game/tumbla/screens/HomeScreen.h"
#include "game/tumbla/screens/UIManager.h"

#include "engine/reflect/TypeRegistry.h"

void RegisterScreensTypes()
{
    engine::TypeRegistry::Register<UIManager>("UIManager");
    engine::TypeRegistry::Register<HomeScreen>("HomeScreen");
    engine::TypeRegistry::Register<HintView>("HintView");
}
