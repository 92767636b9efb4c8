/*
 * Opens one panel from a click on the object's Button. The listener holds a Ref to this component
 * and checks it at each tap, so a tap that finds the component gone does nothing.
 */
#include "game/hivora/screens/OpenPanelButton.h"

#include "game/hivora/screens/SoundController.h"

#include "engine/core/GameObject.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"

using namespace engine;

void OpenPanelButton::Awake()
{
    if (Button* button = GetComponent<Button>())
        button->onClick.AddListener([self = Ref<OpenPanelButton>(this)] {
            if (OpenPanelButton* opener = self.Get())
                opener->Open();
        });
    else
        Debug::LogWarningf("OpenPanelButton '{}': no button to listen to", gameObject().name);
}

void OpenPanelButton::Open()
{
    if (!panel) {
        Debug::LogWarningf("OpenPanelButton '{}': no panel to open", gameObject().name);
        return;
    }
    // Checked ahead of the sound, so a tap on a panel already up is silent too.
    if (panel->activeSelf())
        return;
    SoundController::ButtonClick();
    panel->SetActive(true);
}
