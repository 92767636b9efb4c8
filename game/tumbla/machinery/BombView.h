#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class BombAffectArea;
class ElevatorView;

// A bomb of a Tumbla level. The dot body or a wheel touching it lights its fuse; so does an
// enemy tagged "EnemyCeiling", which also reverses `elevator` after its delay. After
// timeCountExplosion seconds it explodes: it pushes what lit it away with `force` for one
// physics step, breaks the "EnemyCeiling" enemies that touched it and are still within
// BLAST_RADIUS, opens the door in its affectArea, shows "Fx/FX_Explosion", plays "Bomb" and
// vibrates; 0.3 s later it sets off its nearItem neighbours (bombs explode at once, enemies
// break) and hides. While its fuse burns the game manager does not end the level by rest.
//
// A bomb explodes once, whoever sets it off, and its fuse goes out when it does: a neighbour's
// blast no longer leaves a burning fuse behind (which would hold the rest ending for the rest
// of the level, or blast the bomb a second time).
class BombView final : public engine::MonoBehaviour
{
public:
    // Authored in the level template.
    float timeCountExplosion = 1.5f; // fuse time, seconds
    float force = 5000.0f;           // push given to each object that lit the fuse
    engine::Ref<ElevatorView> elevator;
    std::vector<engine::Ref<engine::Transform>> nearItem;
    engine::Ref<BombAffectArea> affectArea;
    engine::Ref<engine::GameObject> fxFuse;

    // Run-time state.
    std::vector<engine::Ref<engine::GameObject>> listCollision; // dot-body parts and wheels that lit it
    std::vector<engine::Ref<engine::GameObject>> listEnemy;     // "EnemyCeiling" enemies that touched it
    bool isActive = false;                                      // the fuse burns
    float countTime = 0.0f;                                     // seconds the fuse has burnt

    static constexpr float BLAST_RADIUS = 5.0f;
    static constexpr float NEIGHBOUR_DELAY = 0.3f;
    static constexpr const char* FX_EXPLOSION = "Fx/FX_Explosion";

    bool CheckActive() const { return isActive; }
    bool HasExploded() const { return mExploded; }
    // Explodes at once (nothing when it already has).
    void Explosion();

protected:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void LightFuse(std::string_view by);
    void Explode(std::string_view by);
    engine::Routine SetOffNeighbours();
    // One content warning per missing part, however often it is missed.
    void WarnOnce(bool& warned, std::string_view what);

    bool mExploded = false;
    bool mWarnedElevator = false;
    bool mWarnedArea = false;
};
