#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

class LoseScreen;

// The Hivora result panel, as much as the level loop needs: a win shows its stars and the next
// and replay buttons; a loss shows the defeat picture (the Tumbla lose screen in its new-mode
// role), which replays the level once its presentation ends.
class ResultUIMananger final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::Text> starsTxt;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> replayButton;
    engine::Ref<engine::GameObject> winGroup;
    engine::Ref<LoseScreen> loseScreen;

    void Init(bool isWin, int star);

protected:
    void Awake() override;
};
