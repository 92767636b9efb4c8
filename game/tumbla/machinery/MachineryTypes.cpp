/*
 * Describes the machinery components to the type registry: each gets a registered name and the
 * list of members that can be set by name. The enum and the shared base are registered ahead of
 * the types that use them. The string of a field is separate from its member pointer, so renaming
 * a member in C++ leaves its registered name as it was. The last step adds the content check for
 * the same components.
 */
#include "game/tumbla/machinery/MachineryTypes.h"

#include "game/tumbla/machinery/ActiveItemView.h"
#include "game/tumbla/machinery/BombAffectArea.h"
#include "game/tumbla/machinery/BombView.h"
#include "game/tumbla/machinery/DoorView.h"
#include "game/tumbla/machinery/ElevatorView.h"
#include "game/tumbla/machinery/FanController.h"
#include "game/tumbla/machinery/GearView.h"
#include "game/tumbla/machinery/IceTrigger.h"
#include "game/tumbla/machinery/MachineryCheck.h"
#include "game/tumbla/machinery/Teleport.h"
#include "game/tumbla/machinery/WheelView.h"

#include "game/core/AutoHide.h"
#include "game/tumbla/actors/DotView.h"

#include "engine/animation/Animator.h"
#include "engine/content/CheckContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/AssetFields.h"
#include "engine/render/MeshRenderer.h"

using engine::TypeRegistry;

void RegisterMachineryTypes()
{
    TypeRegistry::RegisterEnum<ELECVATOR_MOVE>(
        "ELECVATOR_MOVE", {{"VERTICAL", ELECVATOR_MOVE::VERTICAL}, {"HORIZONTAL", ELECVATOR_MOVE::HORIZONTAL}});

    // isActive is listed once here; ElevatorView and WheelView refer to it through Base.
    TypeRegistry::Register<ActiveItemView>("ActiveItemView").Field("isActive", &ActiveItemView::isActive);
    // Of the run-time state only isMoveNegative is listed, and Move overwrites it, so the first
    // direction still comes from isNegative.
    TypeRegistry::Register<ElevatorView>("ElevatorView")
        .Base<ActiveItemView>()
        .Field("type", &ElevatorView::type)
        .Field("isNegative", &ElevatorView::isNegative)
        .Field("min", &ElevatorView::min)
        .Field("max", &ElevatorView::max)
        .Field("speed", &ElevatorView::speed)
        .Field("delayTime", &ElevatorView::delayTime)
        .Field("elevator", &ElevatorView::elevator)
        .Field("negativeMesh", &ElevatorView::negativeMesh)
        .Field("positiveMesh", &ElevatorView::positiveMesh)
        .Field("greenMar", &ElevatorView::greenMar)
        .Field("norMar", &ElevatorView::norMar)
        .Field("isMoveByVelocity", &ElevatorView::isMoveByVelocity)
        .Field("rig", &ElevatorView::rig)
        .Field("HEIGHT", &ElevatorView::HEIGHT)
        .Field("WIDTH", &ElevatorView::WIDTH)
        .Field("isMoveNegative", &ElevatorView::isMoveNegative);
    TypeRegistry::Register<WheelView>("WheelView")
        .Base<ActiveItemView>()
        .Field("dotView", &WheelView::dotView)
        .Field("rig", &WheelView::rig)
        .Field("mesh", &WheelView::mesh)
        .Field("unActiveMar", &WheelView::unActiveMar)
        .Field("normalMar", &WheelView::normalMar);

    TypeRegistry::Register<BombView>("BombView")
        .Field("timeCountExplosion", &BombView::timeCountExplosion)
        .Field("force", &BombView::force)
        .Field("elevator", &BombView::elevator)
        .Field("nearItem", &BombView::nearItem)
        .Field("affectArea", &BombView::affectArea)
        .Field("fxFuse", &BombView::fxFuse);
    TypeRegistry::Register<BombAffectArea>("BombAffectArea");
    // The state name is a class constant rather than a field, so an animator set here needs a
    // state called "OpenDoor".
    TypeRegistry::Register<DoorView>("DoorView").Field("anim", &DoorView::anim);

    // isSetJoin, isEndDraw, dot and startPos are left out because the gear fills them while it
    // runs.
    TypeRegistry::Register<GearView>("GearView")
        .Field("isSpin", &GearView::isSpin)
        .Field("rig", &GearView::rig)
        .Field("spinBar", &GearView::spinBar)
        .Field("mesh", &GearView::mesh);
    // The registered name drops the namespace. rigForce is not listed, as the trigger callbacks
    // set it.
    TypeRegistry::Register<Tumbla::FanController>("FanController").Field("force", &Tumbla::FanController::force);
    TypeRegistry::Register<Tumbla::IceTrigger>("IceTrigger")
        .Field("anim", &Tumbla::IceTrigger::anim)
        .Field("ice", &Tumbla::IceTrigger::ice)
        .Field("autoHide", &Tumbla::IceTrigger::autoHide);
    // Carry does nothing without endPos but manages without carrier.
    TypeRegistry::Register<Teleport>("Teleport")
        .Field("endPos", &Teleport::endPos)
        .Field("carrier", &Teleport::carrier);

    // Only the function is handed over here; it is called later with each template.
    engine::AddTemplateCheck(&CheckMachinery);
}
