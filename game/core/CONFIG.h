#pragma once

// The Tumbla mode's constants, its preference keys and the process-wide switches read by both
// modes.
struct CONFIG
{
    static constexpr int TOTAL_SKIN = 6;
    static constexpr int TOTAL_LEVEL = 90;

    static constexpr const char* KEY_SKIN_PLAYER = "WM_SKIN_PLAYER";
    static constexpr const char* KEY_LEVEL = "WM_LEVEL";
    static constexpr const char* KEY_LAST_LEVEL = "WM_LAST_LEVEL";
    static constexpr const char* KEY_PLAY_LEVEL = "WM_PLAY_LEVEL";
    static constexpr const char* KEY_MONEY = "WB_MONEY";
    static constexpr const char* KEY_TUTORIAL = "WM_TUTORIAL";
    static constexpr const char* KEY_WARDROBE = "WM_WARDROBE";
    static constexpr const char* KEY_SKIN_UNLOCK = "WM_SKIN_UNLOCK";
    static constexpr const char* KEY_PROGRESS_SKIN = "WM_PROGRESS_SKIN";
    static constexpr const char* KEY_SOUND = "WM_SOUND";
    static constexpr const char* KEY_VIBRATE = "WM_VIBRATE";
    static constexpr const char* KEY_RATE = "WM_RATE";
    static constexpr const char* KEY_HINT = "TUMBLA_HINT";

    // True while the pointer is NOT over a control that blocks drawing; the drawing managers
    // draw only while it is true.
    static inline bool isOverUI = true;
    // Debug: every rewarded offer succeeds at once, without an advertisement.
    static inline bool IS_HACK_ADS = false;
    // Debug: the Hivora level list opens every level.
    static inline bool IS_HACK_LEVEL = false;
    // A debug run (--debug): maintenance actions such as clearing a mode's data are allowed.
    static inline bool IS_DEBUG = false;
};
