#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

// A door that a bomb's blast opens: its animator cuts to the state "OpenDoor". Once open it
// stays open. A door without an animator is switched off instead, so the way still opens.
class DoorView final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::Animator> anim; // authored: plays "OpenDoor"

    static constexpr const char* OPEN_STATE = "OpenDoor";

    void Open();
    bool IsOpen() const { return mOpen; }

private:
    bool mOpen = false;
};
