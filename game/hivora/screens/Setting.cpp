#include "game/hivora/screens/Setting.h"

#include "game/hivora/flow/Data.h"
#include "game/hivora/screens/SoundController.h"

#include "game/core/Vibration.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"

using namespace engine;
using Hivora::Data;

namespace {

void Click()
{
    if (SoundController* sound = SoundController::Instance.Get())
        sound->SoundButtonClick();
}

// The stored switch, written as 1 when absent.
bool ReadSwitch(const char* key)
{
    if (!PlayerPrefs::HasKey(key)) {
        PlayerPrefs::SetInt(key, 1);
        return true;
    }
    return PlayerPrefs::GetInt(key, 1) > 0;
}

// Flips the stored switch; the new state.
bool Toggle(const char* key)
{
    const bool on = PlayerPrefs::GetInt(key, 0) <= 0;
    PlayerPrefs::SetInt(key, on ? 1 : 0);
    return on;
}

} // namespace

void Setting::Awake()
{
    Init();
}

void Setting::Init()
{
    const bool sound = ReadSwitch(Data::IS_SOUND_ON);
    const bool music = ReadSwitch(Data::IS_MUSIC_ON);
    const bool vibrate = ReadSwitch(Data::IS_VIBRATE_ON);
    if (SoundController* controller = SoundController::Instance.Get()) {
        controller->OnSound = sound;
        controller->OnMusic = music;
    }
    SetIcon(soundImg.Get(), sound);
    SetIcon(musicImg.Get(), music);
    SetIcon(vibrateImg.Get(), vibrate);
}

void Setting::SetIcon(Image* image, bool on) const
{
    if (image)
        image->sprite = on ? onSpr : offSpr;
}

void Setting::FlipAudio(const char* key, Image* icon, bool SoundController::*flag, void (*silence)())
{
    Click();
    const bool on = Toggle(key);
    SetIcon(icon, on);
    if (SoundController* controller = SoundController::Instance.Get())
        controller->*flag = on;
    if (!on)
        silence();
}

void Setting::MusicClick()
{
    FlipAudio(Data::IS_MUSIC_ON, musicImg.Get(), &SoundController::OnMusic, &SoundController::StopBackgroundSound);
}

void Setting::SoundClick()
{
    FlipAudio(Data::IS_SOUND_ON, soundImg.Get(), &SoundController::OnSound,
              static_cast<void (*)()>(&SoundController::StopSoundEffect));
}

void Setting::VibrateClick()
{
    Click();
    const bool wasOff = PlayerPrefs::GetInt(Data::IS_VIBRATE_ON, 0) < 1;
    if (wasOff)
        Vibration::Vibrate(100);
    PlayerPrefs::SetInt(Data::IS_VIBRATE_ON, wasOff ? 1 : 0);
    SetIcon(vibrateImg.Get(), wasOff);
}

void Setting::OnPanelClick(bool onBackdrop)
{
    Click();
    if (onBackdrop)
        Exits();
}

void Setting::Exits()
{
    Click();
    if (transform().childCount() == 0) {
        gameObject().SetActive(false);
        return;
    }
    Transform& content = transform().GetChild(0);
    DOTween::Sequence()
        .Append(DOScale(content, 1.05f, 0.02f))
        .Append(DOScale(content, 0.0f, 0.1f))
        .OnComplete([self = Ref<Setting>(this)] {
            if (Setting* panel = self.Get())
                panel->gameObject().SetActive(false);
        });
}
