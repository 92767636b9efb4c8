/*
 * Hooks the button at wake-up so that a click loads the configured scene.
 */
#include "game/core/SceneButton.h"

#include "engine/core/GameObject.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"

void SceneButton::Awake()
{
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Debug::LogErrorf("SceneButton '{}': no Button to listen to", gameObject().name);
        return;
    }
    // The listener holds its own copy of the name, so changing `scene` after Awake does not affect
    // the click.
    button->onClick.AddListener([name = scene] {
        engine::Debug::Logf("SceneButton: loading '{}'", name);
        engine::SceneManager::LoadScene(name);
    });
}
