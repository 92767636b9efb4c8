#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class GameObject;
} // namespace engine

// The Hivora result panel. A win pops the win panel in (0.5 -> 1.1 -> 1) and then lights the
// earned stars one by one, 0.7 s apart, each swelling to 1.8 and back; a panel hidden before its
// pop-in ends lights none. A loss shows the lose panel, which carries the Tumbla lose screen in
// its new-mode role: it fades the defeat picture in and then replays the level by itself.
class ResultUIMananger final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::GameObject> winPanel;
    engine::Ref<engine::GameObject> losePanel;
    std::vector<engine::Ref<engine::GameObject>> starsObj; // each slot's first child is its lit star

    void Init(bool isWin, int star);
    void WinAnim(int star);
    void LoseAnim();
    engine::Routine IE_Star(int star);

    static constexpr float STAR_INTERVAL = 0.7f; // seconds of game time between two stars

protected:
    void OnEnable() override;
};
