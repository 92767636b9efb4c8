#pragma once

#include "engine/core/RuntimeSystem.h"
#include "engine/render/RenderOverlay.h"

#include <string>

namespace engine {
class Runtime;
}

namespace app {

// Tells the player, once per problem, that their progress cannot be saved for now (a full disk,
// a read-only or locked data folder): the preference store's notice, as a line of text along the
// bottom of the screen for a few seconds, over everything else. Traced as "prefs_notice" {text}.
class SaveNoticeOverlay final : public engine::RuntimeSystem, public engine::RenderOverlay
{
public:
    explicit SaveNoticeOverlay(engine::Runtime& runtime) : mRuntime(runtime) {}

    void OnUpdate() override;
    int overlayOrder() const override { return 1000; }
    void DrawOverlay(engine::Painter& painter) override;

    const std::string& shownText() const { return mText; }

private:
    engine::Runtime& mRuntime;
    std::string mText;
    float mSecondsLeft = 0.0f;
    bool mAttached = false;
};

} // namespace app
