/*
 * Connects the debug controls to the game's bypass flags, stored level and coins. Start copies the
 * current flags into the toggles and attaches the listeners; from then on each control writes its
 * value straight through. Update watches the input field for gaining focus.
 */
#include "game/tumbla/screens/DebugView.h"

#include "game/core/CONFIG.h"
#include "game/core/TumblaData.h"
#include "game/sdk/MediationManager.h"

#include "engine/scenes/SceneManager.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <charconv>
#include <limits>

void DebugView::Awake()
{
    // This reads the static switch of this class, so it has to be set before the panel awakes.
    if (!enabled)
        gameObject().SetActive(false);
}

void DebugView::Start()
{
    if (toggleNoAds) {
        // The toggle takes over the current flag silently; the listener is attached afterwards and
        // hears later changes.
        toggleNoAds->SetIsOnWithoutNotify(CONFIG::IS_HACK_ADS);
        toggleNoAds->onValueChanged.AddListener([this](bool) { OnToggleChange(); });
    }
    if (toggleHackLevel) {
        toggleHackLevel->SetIsOnWithoutNotify(CONFIG::IS_HACK_LEVEL);
        toggleHackLevel->onValueChanged.AddListener([this](bool) { OnToggleLevelChange(); });
    }
    if (input)
        input->onEndEdit.AddListener([this](const std::string&) { OnInputEnd(); });
    if (addMoneyButton)
        addMoneyButton->onClick.AddListener([this] { OnAddMoney(); });
}

void DebugView::Update()
{
    // The field has no focus event of its own: its gaining focus is seen here.
    const bool focused = input && input->isFocused();
    // Reacts to the change from unfocused to focused, so OnInputSelect runs once per focus and not
    // on each frame.
    if (focused && !mInputFocused)
        OnInputSelect();
    mInputFocused = focused;
}

void DebugView::OnToggleChange()
{
    CONFIG::IS_HACK_ADS = toggleNoAds && toggleNoAds->isOn();
}

void DebugView::OnToggleLevelChange()
{
    CONFIG::IS_HACK_LEVEL = toggleHackLevel && toggleHackLevel->isOn();
}

void DebugView::OnInputSelect()
{
    QuorvexSDK::MediationManager::IsSkipResumeAds = true;
}

bool DebugView::OnInputEnd()
{
    if (!input)
        return false;
    const std::string& text = input->text();
    int level = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    // The whole text must be consumed: "12" jumps to level 12, while "12a" stops before the end
    // and is refused. from_chars also rejects a leading space or plus sign and reports a number
    // too large for int through ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || level < 1) {
        engine::Debug::LogWarningf("DebugView: '{}' is not a level (a whole number, 1 or more); nothing changes", text);
        return false;
    }
    // Both stored levels are written before the scene loads, so the new scene can read them.
    Tumbla::Data::SetLevel(level);
    Tumbla::Data::SetPlayLevel(level);
    engine::SceneManager::LoadScene(1);
    return true;
}

void DebugView::OnAddMoney()
{
    // Added in 64 bits, because an int sum near the maximum would overflow before std::min could
    // limit it.
    const long long money = static_cast<long long>(Tumbla::Data::GetMoney()) + ADD_MONEY;
    Tumbla::Data::SetMoney(static_cast<int>(std::min<long long>(money, std::numeric_limits<int>::max())));
}
