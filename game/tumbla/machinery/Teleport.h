#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// A teleporter: what enters its trigger is shifted by the offset from the teleporter to endPos,
// keeping its offset from the teleporter, and stays under the parent it had. The 2D volume
// carries the drawing's 2D bodies; a 3D volume carries a dot body (its rigid body's object),
// moved whole once however many of its beads enter.
class Teleport final : public engine::MonoBehaviour
{
public:
    // Authored in the level template.
    engine::Ref<engine::GameObject> endPos;
    engine::Ref<engine::GameObject> carrier; // a helper the object rides on; optional

    // Re-entries of an object carried less than this long ago are ignored.
    static constexpr float CARRY_COOLDOWN = 0.25f;

    void Carry(engine::Transform& object);

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    struct Carried
    {
        engine::Ref<engine::GameObject> object;
        double time;
    };
    std::vector<Carried> mCarried;
};
