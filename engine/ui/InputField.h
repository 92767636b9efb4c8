#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

// A one-line text box. A press focuses it; while focused it takes typed text from the event
// system, Backspace removes the last character, and Return or losing focus (a press elsewhere)
// ends the edit with onEndEdit. textComponent shows the text (with a blinking caret while
// focused); placeholder shows only while the text is empty and the field is not focused.
class InputField final : public Selectable, public ISelectHandler
{
public:
    // Authored.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0; // 0: no limit, in characters (not bytes)
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return mText; }
    // Calls onValueChanged when the text changes.
    void SetText(const std::string& value);
    bool isFocused() const { return mFocused; }

protected:
    void OnSelect() override;
    void OnDeselect() override;

    void OnDisable() override;
    void Update() override;

private:
    void Refresh();

    std::string mText;
    bool mFocused = false;
};

} // namespace engine
