#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerHandlers.h"

#include <memory>

namespace engine {
class Button;
class Image;
} // namespace engine

// The Hivora settings panel's logic: three stored switches ("music_on", "sound_on",
// "vibrate_on", 1 on and 0 off; each written as 1 when absent) shown as on/off icons. Each
// icon's own button flips its switch. A click on the panel's own backdrop (the object this
// component is on, not one of its children) closes it, as does closeBtn.
class Setting final : public engine::MonoBehaviour, public engine::IPointerClickHandler
{
public:
    engine::Ref<engine::Image> musicImg;
    engine::Ref<engine::Image> soundImg;
    engine::Ref<engine::Image> vibrateImg;
    std::shared_ptr<engine::Sprite> onSpr;
    std::shared_ptr<engine::Sprite> offSpr;
    engine::Ref<engine::Button> closeBtn;

    void MusicClick();
    void SoundClick();
    void VibrateClick();
    void OnPanelClick(bool onBackdrop);
    // Pops the panel's first child out and hides the panel; taps while it closes are ignored.
    void Exits();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;

private:
    void Init();
    void BindButtons();
    void SetIcon(engine::Image* image, bool on) const;

    bool mClosing = false;
};
