#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <optional>

namespace engine {
class Text;
}

// A coin counter of the Hivora screens: the balance "game_coin" in its label. The balance is
// read again every frame, so coins a win, a video or a draw moves show at once, whoever moved them.
class CoinLabel final : public engine::MonoBehaviour
{
public:
    // ---- authored (scene) --------------------------------------------------------------
    engine::Ref<engine::Text> label;

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::optional<int> mShown;
};
