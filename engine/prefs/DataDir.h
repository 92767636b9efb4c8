#pragma once

#include <string>

namespace engine {

inline constexpr const char* PREFS_FILE_NAME = "prefs.sqlite3";

// The folder the game keeps the player's data in: "$XDG_DATA_HOME/<folder>", where the XDG data
// home is ~/.local/share when unset, empty or relative. The app's --data-dir overrides it.
std::string DefaultDataDir(const std::string& folder);

// The preference store file inside a data folder.
std::string PrefsFilePath(const std::string& dataDir);

} // namespace engine
