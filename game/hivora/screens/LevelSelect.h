#pragma once

#include "game/hivora/flow/Data.h"
#include "game/hivora/screens/LevelPages.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Button;
class Transform;
} // namespace engine

class LevelButton;

// The list of the regular levels, six a page: every one of the 300 levels has its page, each
// slot shows its level's stars or lock, and an unlocked slot starts its level. While the list
// is shown the game behind it stands still (time scale 0); the time scale comes back when a
// level is chosen, when the list closes, and whenever the list goes away under the player.
class LevelSelect final : public engine::MonoBehaviour
{
public:
    static constexpr int PER_PAGE = 6;

    engine::Ref<engine::Transform> content; // its children carry the page's LevelButtons, in order
    engine::Ref<engine::Button> previosButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> mainModeButton; // back to the Tumbla mode
    std::vector<engine::Ref<LevelButton>> lvButton;
    int mPageIndex = 0;
    int mPageNumber = LevelPages::Count(Hivora::Data::TOTAL_LEVEL, PER_PAGE);

    void NextClick();
    void PreviosClick();
    void BackToMainMode();
    void CallInit();
    void Init(int page);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
