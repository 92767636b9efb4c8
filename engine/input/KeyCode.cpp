/*
 * Converts between key codes and names, using the code's numeric value as the index into one
 * table. Both directions fall back to None.
 */
#include "engine/input/KeyCode.h"

#include <cstring>
#include <string>

namespace engine {

namespace {
// The order must follow the enum, because position is the code's value; two swapped entries would
// mislabel both keys.
const char* const kNames[] = {
    "None",      "Backspace",  "Tab",    "Return", "Escape", "Space",     "Delete",     "UpArrow",     "DownArrow",
    "LeftArrow", "RightArrow", "Alpha0", "Alpha1", "Alpha2", "Alpha3",    "Alpha4",     "Alpha5",      "Alpha6",
    "Alpha7",    "Alpha8",     "Alpha9", "A",      "B",      "C",         "D",          "E",           "F",
    "G",         "H",          "I",      "J",      "K",      "L",         "M",          "N",           "O",
    "P",         "Q",          "R",      "S",      "T",      "U",         "V",          "W",           "X",
    "Y",         "Z",          "F1",     "F2",     "F3",     "F4",        "F5",         "F6",          "F7",
    "F8",        "F9",         "F10",    "F11",    "F12",    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt"};
// Catches an entry added on one side only, but not entries in the wrong order.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(KeyCode::Count));
} // namespace

KeyCode KeyCodeFromName(const char* name)
{
    // The match is exact and case-sensitive, so "escape" gives None. The name must not be null.
    for (size_t i = 0; i < static_cast<size_t>(KeyCode::Count); ++i)
        if (std::strcmp(kNames[i], name) == 0)
            return static_cast<KeyCode>(i);
    return KeyCode::None;
}

const char* KeyCodeName(KeyCode key)
{
    auto i = static_cast<size_t>(key);
    return i < static_cast<size_t>(KeyCode::Count) ? kNames[i] : "None";
}

} // namespace engine
