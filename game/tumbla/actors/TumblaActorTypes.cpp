/*
 * Binds type names and field names, given as strings, to the C++ classes and member pointers of
 * the level actors. The strings are the contract with the data that uses them, so renaming a C++
 * member leaves that data valid as long as its string stays the same.
 */
#include "game/tumbla/actors/TumblaActorTypes.h"

#include "game/tumbla/actors/AllianceView.h"
#include "game/tumbla/actors/CameraShake.h"
#include "game/tumbla/actors/CheckEnemyFail.h"
#include "game/tumbla/actors/CrashEffect.h"
#include "game/tumbla/actors/EnemyView.h"

#include "engine/reflect/TypeRegistry.h"

using engine::TypeRegistry;

void RegisterTumblaActorTypes()
{
    // The run-time members isAlive, lastIndex and isWin are registered beside the authored ones,
    // while the private contact record is left out. A new member is not bound until it gets its
    // own Field entry here.
    TypeRegistry::Register<EnemyView>("EnemyView")
        .Field("nearEnemy", &EnemyView::nearEnemy)
        .Field("isDestroyWhenCollisionOtherEnemy", &EnemyView::isDestroyWhenCollisionOtherEnemy)
        .Field("isDestroyWhenCollisionDotView", &EnemyView::isDestroyWhenCollisionDotView)
        .Field("fxCrack", &EnemyView::fxCrack)
        .Field("anim", &EnemyView::anim)
        .Field("listAnim", &EnemyView::listAnim)
        .Field("breakContainer", &EnemyView::breakContainer)
        .Field("breaksElement", &EnemyView::breaksElement)
        .Field("newMode", &EnemyView::newMode)
        .Field("isAlive", &EnemyView::isAlive)
        .Field("lastIndex", &EnemyView::lastIndex)
        .Field("isWin", &EnemyView::isWin);
    TypeRegistry::Register<AllianceView>("AllianceView")
        .Field("isDestroyWhenCollisionDotView", &AllianceView::isDestroyWhenCollisionDotView)
        .Field("anim", &AllianceView::anim)
        .Field("listAnim", &AllianceView::listAnim)
        .Field("breakContainer", &AllianceView::breakContainer)
        .Field("breaksElement", &AllianceView::breaksElement)
        .Field("isAlive", &AllianceView::isAlive)
        .Field("lastIndex", &AllianceView::lastIndex);
    // Registered by name alone, with no fields bound.
    TypeRegistry::Register<CheckEnemyFail>("CheckEnemyFail");
    TypeRegistry::Register<CameraShake>("CameraShake")
        .Field("camTransform", &CameraShake::camTransform)
        .Field("shakeDuration", &CameraShake::shakeDuration)
        .Field("shakeAmount", &CameraShake::shakeAmount)
        .Field("decreaseFactor", &CameraShake::decreaseFactor);
    TypeRegistry::Register<CrashEffect>("CrashEffect").Field("lifeTime", &CrashEffect::lifeTime);
}
