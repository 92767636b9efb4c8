/*
 * Makes the level flow's components and enums known to the type registry under text names, so that
 * authored data can be matched to C++ members. The enums and the flow's own components are entered
 * here, then two further calls enter the machinery and the actors. Each string is separate from
 * the C++ identifier beside it: renaming a member leaves the authored name as it was, while
 * changing the string breaks the match with existing data.
 */
#include "game/tumbla/flow/TumblaTypes.h"

#include "engine/physics3d/PhysicMaterialField.h"
#include "game/tumbla/actors/DotView.h"
#include "game/tumbla/actors/TumblaActorTypes.h"
#include "game/tumbla/flow/CheckEnd.h"
#include "game/tumbla/flow/GameManager.h"
#include "game/tumbla/flow/LevelInfo.h"
#include "game/tumbla/flow/NoCheckVelocity.h"
#include "game/tumbla/machinery/MachineryTypes.h"

#include "game/tumbla/drawing/DrawingManager.h"

#include "engine/physics3d/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

using engine::TypeRegistry;
using Tumbla::GameManager;

void RegisterTumblaTypes()
{
    TypeRegistry::RegisterEnum<RESULT>("RESULT",
                                       {{"NONE", RESULT::NONE}, {"WIN", RESULT::WIN}, {"LOSE", RESULT::LOSE}});
    TypeRegistry::RegisterEnum<FRICTION_TYPE>("FRICTION_TYPE", {{"NO_FRICTION", FRICTION_TYPE::NO_FRICTION},
                                                                {"HALF_FRICTION", FRICTION_TYPE::HALF_FRICTION},
                                                                {"FULL_FRICTION", FRICTION_TYPE::FULL_FRICTION}});

    // Only the authored members are listed. Run-time state such as stateResult, the actor lists
    // and isCheckVelocity stays out, so authored data cannot preset it through this table.
    TypeRegistry::Register<GameManager>("GameManager")
        .Field("level", &GameManager::level)
        .Field("drawManager", &GameManager::drawManager)
        .Field("emojiPos", &GameManager::emojiPos)
        .Field("distance", &GameManager::distance)
        .Field("physicFriction", &GameManager::physicFriction)
        .Field("physicHalfFriction", &GameManager::physicHalfFriction)
        .Field("physicNoFriction", &GameManager::physicNoFriction)
        .Field("gearCamera", &GameManager::gearCamera)
        .Field("fxRed", &GameManager::fxRed);
    // A template that omits a field should find a usable default in the class: NO_FRICTION, mass
    // 1, and both flags false.
    TypeRegistry::Register<LevelInfo>("LevelInfo")
        .Field("frictionType", &LevelInfo::frictionType)
        .Field("isGearSpin", &LevelInfo::isGearSpin)
        .Field("mass", &LevelInfo::mass)
        .Field("isCreateCollider", &LevelInfo::isCreateCollider);
    TypeRegistry::Register<DotView>("DotView");
    TypeRegistry::Register<CheckEnd>("CheckEnd");
    TypeRegistry::Register<NoCheckVelocity>("NoCheckVelocity");

    RegisterMachineryTypes();
    RegisterTumblaActorTypes();
}
