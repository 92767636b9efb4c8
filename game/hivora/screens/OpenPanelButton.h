#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// On a button of the home view or the play screen: a click plays the click sound and shows `panel` (the shop,
// the settings), which runs its own opening. A tap while the panel is already up does nothing.
class OpenPanelButton final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::GameObject> panel;

    void Open();

protected:
    void Awake() override;
};
