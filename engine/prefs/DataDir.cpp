/*
 * Picks the folder for player data and names the preference file inside it. DefaultDataDir tries
 * XDG_DATA_HOME, then the home folder that HomeDir finds, then a folder relative to the working
 * directory. Paths are only put together here; no folder is created.
 */
#include "engine/prefs/DataDir.h"

#include "engine/services/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

std::string HomeDir()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // With HOME unset or empty, the password database is asked. pw_dir points into the local
    // buffer, so it must be copied into the returned string.
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

} // namespace

std::string DefaultDataDir(const std::string& folder)
{
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return (std::filesystem::path(xdg) / folder).string();
    const std::string home = HomeDir();
    if (home.empty()) {
        Debug::LogWarningf("Neither XDG_DATA_HOME nor a home folder is known; player data goes to ./{}-data", folder);
        return folder + "-data";
    }
    return (std::filesystem::path(home) / ".local" / "share" / folder).string();
}

std::string PrefsFilePath(const std::string& dataDir)
{
    return (std::filesystem::path(dataDir) / PREFS_FILE_NAME).string();
}

} // namespace engine
