#pragma once

#include "game/tumbla/screens/BaseScreen.h"

#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
} // namespace engine

// Offered over the win screen every tenth level: a skin not yet owned, free for a rewarded
// advertisement. The offer starts at "WM_SKIN_UNLOCK" and moves on past each skin offered,
// taken or not; skin 1, owned from the start, is never offered. A skin won here is owned, not
// put on.
class RewardScreen final : public BaseScreen
{
public:
    static constexpr int SEARCH_TRIES = 100;

    std::vector<engine::Ref<engine::Image>> listDot;
    engine::Ref<engine::Button> btnGetAds;
    engine::Ref<engine::Button> btnNoThank;
    int skinId = 0;

    void Show() override;
    void ClickButtonGetAds();
    void ClickButtonNoThank();
    void GetSkinProcess();
    void ClickBtnClose();

    // "Img/" + id: the picture of a skin's dot.
    static std::string SkinSpritePath(int skinId);

protected:
    void Awake() override;

private:
    bool mAsking = false;
};
