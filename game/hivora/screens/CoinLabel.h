#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>

namespace engine {
class Text;
}

// A coin counter of the Hivora screens: the balance "game_coin" in its label. The balance is
// read again every frame, so coins a win, a video or a draw moves show at once, whoever moved them.
class CoinLabel final : public engine::MonoBehaviour
{
public:
    // The balance as the counters show it: whole up to 99999, then in thousands, millions or
    // billions, rounded down ("123K", "2B"), so it never wraps out of a counter's box.
    static std::string Format(int balance);

    // ---- authored (scene) --------------------------------------------------------------
    engine::Ref<engine::Text> label;

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::optional<int> mShown;
};
