#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include <string>

// The debug panel: switches for the advertisement and pets-level bypasses, a level jump and
// coins. A cheat in a shipping build: it stays inactive unless the run was started with --debug
// (enabled). A level below 1 or past the int range and text that is not a whole number are
// refused; coins stop at the int maximum.
class DebugView final : public engine::MonoBehaviour
{
public:
    static constexpr int ADD_MONEY = 500;
    static inline bool enabled = false;

    void OnToggleChange();
    void OnToggleLevelChange();
    void OnInputSelect();
    // True when the text was a level and the jump began.
    bool OnInputEnd();
    void OnAddMoney();

    // Set in the scene.
    engine::Ref<engine::Toggle> toggleNoAds;
    engine::Ref<engine::Toggle> toggleHackLevel;
    engine::Ref<engine::InputField> input;
    engine::Ref<engine::Button> addMoneyButton;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool mInputFocused = false;
};
