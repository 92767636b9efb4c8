/*
 * Edits one line of UTF-8 text while its object holds the event system's selection. Selection
 * calls switch the focus, Update applies the frame's typing through SetText, and Refresh brings
 * the label and placeholder in line.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

namespace engine {

namespace {
size_t CountCharacters(const std::string& s)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; counting the others counts characters, so a
    // two-byte "é" adds one.
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

void PopCharacter(std::string& s)
{
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80)
            break;
    }
}
} // namespace

void InputField::SetText(const std::string& value)
{
    // Update calls this each focused frame, so the test keeps onValueChanged quiet when nothing
    // was typed.
    if (value == mText)
        return;
    mText = value;
    Refresh();
    onValueChanged.Invoke(mText);
}

void InputField::OnSelect()
{
    if (!IsInteractable())
        return;
    mFocused = true;
    EventSystem::current().SetTextInputWanted(true);
    Refresh();
}

void InputField::OnDeselect()
{
    // A field selected while not interactable never began an edit, so it raises no onEndEdit.
    if (!mFocused)
        return;
    mFocused = false;
    EventSystem::current().SetTextInputWanted(false);
    Refresh();
    onEndEdit.Invoke(mText);
}

void InputField::OnDisable()
{
    if (mFocused && EventSystem::current().currentSelectedGameObject() == &gameObject())
        EventSystem::current().SetSelectedGameObject(nullptr);
    Selectable::OnDisable();
}

void InputField::Update()
{
    Selectable::Update();
    if (!mFocused) {
        Refresh();
        return;
    }
    // Working on a copy lets typing, the limit and Backspace reach listeners as a single change.
    std::string edited = mText;
    for (char c : EventSystem::current().textThisFrame()) {
        if (static_cast<unsigned char>(c) < 0x20)
            continue;
        edited.push_back(c);
    }
    while (characterLimit > 0 && CountCharacters(edited) > static_cast<size_t>(characterLimit))
        PopCharacter(edited);
    if (Input::GetKeyDown(KeyCode::Backspace))
        PopCharacter(edited);
    SetText(edited);
    // Comes after SetText, so onEndEdit receives this frame's typing too.
    if (Input::GetKeyDown(KeyCode::Return))
        EventSystem::current().SetSelectedGameObject(nullptr);
    Refresh();
}

void InputField::Refresh()
{
    if (auto* label = textComponent.Get()) {
        // The caret blinks on real time so it keeps blinking while the game is paused.
        const bool caret = mFocused && std::fmod(Time::realtimeSinceStartup(), 1.0f) < 0.5f;
        label->text = caret ? mText + "|" : mText;
    }
    if (auto* hint = placeholder.Get())
        hint->SetEnabled(mText.empty() && !mFocused);
}

} // namespace engine
