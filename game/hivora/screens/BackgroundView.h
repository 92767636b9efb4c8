#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace engine {
class SpriteRenderer;
}

// The play screen's backdrop: the background picked in the shop ("game_bg"), by its index in
// bgList, drawn by the renderer behind the level. A pick outside the list shows the first.
// The choice is read again every frame, so a background chosen in the shop shows at once.
class BackgroundView final : public engine::MonoBehaviour
{
public:
    // ---- authored (scene) --------------------------------------------------------------
    std::vector<std::shared_ptr<engine::Sprite>> bgList;
    engine::Ref<engine::SpriteRenderer> view;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show(int index);

    int mShown = -1;
};
