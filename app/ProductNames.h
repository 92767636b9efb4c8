#pragma once

namespace app {

// The product's names. The engine knows no game: it gets these as settings at start-up.
inline constexpr const char* APPLICATION_IDENTIFIER = "com.quorvex.tumbla";
inline constexpr const char* WINDOW_TITLE = "Tumbla";
// The player's data folder under the XDG data home.
inline constexpr const char* DATA_FOLDER = "tumbla";
inline constexpr const char* LOGGER_NAME = "tumbla";

// Hands the identifier and the logger name to the engine (the window title and the data
// folder go with the window options and the data folder lookup).
void ApplyProductNames();

} // namespace app
