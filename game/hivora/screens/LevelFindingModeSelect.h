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

class LevelFindingModeButton;

// The list of the 30 finding-home levels, eight a page (pages 0 to 3; the last page's two spare
// slots are hidden): unlocked up to "level_finding_home", ticked up to "pass_finding_level".
// In test mode the whole list is unlocked. It leaves the time scale alone.
class LevelFindingModeSelect final : public engine::MonoBehaviour
{
public:
    static constexpr int PER_PAGE = 8;

    engine::Ref<engine::Transform> content;
    engine::Ref<engine::Button> previosButton;
    engine::Ref<engine::Button> nextButton;
    std::vector<engine::Ref<LevelFindingModeButton>> lvButton;
    int mPageIndex = 0;
    int mPageNumber = LevelPages::Count(Hivora::Data::TOTAL_FINDING_HOME, PER_PAGE);

    void NextClick();
    void PreviosClick();
    void CallInit();
    void Init(int page);

protected:
    void Awake() override;
    void OnEnable() override;
};
