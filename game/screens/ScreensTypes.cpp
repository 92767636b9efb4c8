/*
 * Registers the three screen components with the engine's type registry, each under the string
 * equal to its class name.
 */
#include "game/screens/ScreensTypes.h"

#include "game/screens/HintView.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/UIManager.h"

#include "engine/reflect/TypeRegistry.h"

void RegisterScreensTypes()
{
    engine::TypeRegistry::Register<UIManager>("UIManager");
    engine::TypeRegistry::Register<HomeScreen>("HomeScreen");
    engine::TypeRegistry::Register<HintView>("HintView");
}
