/*
 * Keeps three stored switches, their icons and the running SoundController in step. Awake fills
 * absent keys, copies the sound and music values to the controller and then binds the buttons; a
 * click flips the stored value and passes the result to the icon and, for sound and music, to the
 * controller. Opening and closing scale the first child, and mClosing holds from the start of
 * Exits until the next OnEnable.
 */
#include "game/hivora/screens/Setting.h"

#include "game/hivora/flow/Data.h"
#include "game/hivora/screens/SoundController.h"

#include "game/core/Vibration.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Trace.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;
using Hivora::Data;

namespace {

// The stored switch, written as 1 when absent.
bool ReadSwitch(const char* key)
{
    // Writing the default matters because Toggle reads an absent key as 0: without it the first
    // click on a switch shown as on would store 1 again instead of 0.
    if (!PlayerPrefs::HasKey(key)) {
        PlayerPrefs::SetInt(key, 1);
        return true;
    }
    return PlayerPrefs::GetInt(key, 1) > 0;
}

// Flips the stored switch; the new state.
bool Toggle(const char* key, const char* name)
{
    const bool on = PlayerPrefs::GetInt(key, 0) <= 0;
    PlayerPrefs::SetInt(key, on ? 1 : 0);
    Trace::Emit("setting", {{"key", name}, {"on", on}, {"mode", "Hivora"}});
    return on;
}

void Bind(Image* icon, Setting& panel, void (Setting::*action)())
{
    Button* button = icon ? icon->GetComponent<Button>() : nullptr;
    if (!button)
        return;
    // The listener holds a Ref and looks the panel up at each click, so a click after the panel is
    // gone does nothing.
    button->onClick.AddListener([self = Ref<Setting>(&panel), action] {
        if (Setting* setting = self.Get())
            (setting->*action)();
    });
}

} // namespace

void Setting::Awake()
{
    // Init runs first so that all three keys exist before a click can flip them.
    Init();
    BindButtons();
}

void Setting::BindButtons()
{
    Bind(musicImg.Get(), *this, &Setting::MusicClick);
    Bind(soundImg.Get(), *this, &Setting::SoundClick);
    Bind(vibrateImg.Get(), *this, &Setting::VibrateClick);
    if (closeBtn)
        closeBtn->onClick.AddListener([self = Ref<Setting>(this)] {
            if (Setting* setting = self.Get())
                setting->Exits();
        });
}

void Setting::Init()
{
    const bool sound = ReadSwitch(Data::IS_SOUND_ON);
    const bool music = ReadSwitch(Data::IS_MUSIC_ON);
    const bool vibrate = ReadSwitch(Data::IS_VIBRATE_ON);
    if (SoundController* controller = SoundController::Instance.Get()) {
        // The fields are set directly, not through SetMusicOn, which would also change
        // mMusicSilenced and could make music heard that StopBackgroundSound had muted.
        controller->OnSound = sound;
        controller->OnMusic = music;
    }
    SetIcon(soundImg.Get(), sound);
    SetIcon(musicImg.Get(), music);
    SetIcon(vibrateImg.Get(), vibrate);
}

void Setting::OnEnable()
{
    // Exits leaves both the flag and the disabled close button behind, so each opening has to undo
    // them.
    mClosing = false;
    if (closeBtn)
        closeBtn->SetInteractable(true);
    Trace::Emit("screen", {{"code", "HIVORA_SETTING"}, {"show", true}});
    if (transform().childCount() == 0)
        return;
    Transform& content = transform().GetChild(0);
    content.SetLocalScale({0.0f, 0.0f, 1.0f});
    DOTween::Sequence().Append(DOScale(content, 1.05f, 0.1f)).Append(DOScale(content, 1.0f, 0.02f));
}

void Setting::OnDisable()
{
    Trace::Emit("screen", {{"code", "HIVORA_SETTING"}, {"show", false}});
}

void Setting::SetIcon(Image* image, bool on) const
{
    if (image)
        image->sprite = on ? onSpr : offSpr;
}

void Setting::MusicClick()
{
    SoundController::ButtonClick();
    const bool on = Toggle(Data::IS_MUSIC_ON, "music");
    SetIcon(musicImg.Get(), on);
    if (SoundController* controller = SoundController::Instance.Get())
        controller->SetMusicOn(on);
}

void Setting::SoundClick()
{
    SoundController::ButtonClick();
    const bool on = Toggle(Data::IS_SOUND_ON, "sound");
    SetIcon(soundImg.Get(), on);
    if (SoundController* controller = SoundController::Instance.Get())
        controller->OnSound = on;
    // OnSound is only checked when an effect starts, so those already playing have to be stopped
    // here.
    if (!on)
        SoundController::StopSoundEffect();
}

void Setting::VibrateClick()
{
    SoundController::ButtonClick();
    const bool wasOff = PlayerPrefs::GetInt(Data::IS_VIBRATE_ON, 0) < 1;
    // Vibrates only on the way to on: a stored 0 vibrates and becomes 1, a stored 1 just becomes
    // 0.
    if (wasOff)
        Vibration::Vibrate(100);
    PlayerPrefs::SetInt(Data::IS_VIBRATE_ON, wasOff ? 1 : 0);
    Trace::Emit("setting", {{"key", "vibrate"}, {"on", wasOff}, {"mode", "Hivora"}});
    SetIcon(vibrateImg.Get(), wasOff);
}

void Setting::OnPointerClick(const PointerEventData& eventData)
{
    OnPanelClick(eventData.pointerEnter == &gameObject());
}

void Setting::OnPanelClick(bool onBackdrop)
{
    SoundController::ButtonClick();
    if (onBackdrop)
        Exits();
}

void Setting::Exits()
{
    if (mClosing)
        return;
    mClosing = true;
    if (closeBtn)
        closeBtn->SetInteractable(false);
    SoundController::ButtonClick();
    // With no child to animate, the panel is hidden at once; otherwise only after both scale
    // steps, about 0.12 seconds later.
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
