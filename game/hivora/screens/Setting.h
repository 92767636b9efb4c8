#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {
class Image;
}

class SoundController;

// The Hivora settings panel's logic: three stored switches ("music_on", "sound_on",
// "vibrate_on", 1 on and 0 off; each written as 1 when absent) shown as on/off icons.
class Setting final : public engine::MonoBehaviour
{
public:
    engine::Ref<engine::Image> musicImg;
    engine::Ref<engine::Image> soundImg;
    engine::Ref<engine::Image> vibrateImg;
    std::shared_ptr<engine::Sprite> onSpr;
    std::shared_ptr<engine::Sprite> offSpr;

    void MusicClick();
    void SoundClick();
    void VibrateClick();
    // A click on the panel's own backdrop closes it.
    void OnPanelClick(bool onBackdrop);
    void Exits();

protected:
    void Awake() override;

private:
    void Init();
    void SetIcon(engine::Image* image, bool on) const;
    // Flips a stored audio switch, its icon and the controller's flag; silences when off.
    void FlipAudio(const char* key, engine::Image* icon, bool SoundController::*flag, void (*silence)());
};
