/*
 * Checks how the default data folder is chosen from the environment and how the prefs file path is
 * built from a folder. A scoped helper replaces HOME and XDG_DATA_HOME and restores them
 * afterwards, so the tests leave the process environment as it was.
 */
#include "engine/prefs/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace engine;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        // Null removes the variable, which differs from setting it to an empty string.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Kept as a plain pointer and used again in the destructor, so the name must outlive this
    // object; literals do.
    const char* mName;
    std::optional<std::string> mOld;
};

TEST(DataDir, FollowsXdgDataHomeAndFallsBackToLocalShare)
{
    const struct
    {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/data/xdg/tumbla"},
        {nullptr, "/home/player/.local/share/tumbla"},
        {"", "/home/player/.local/share/tumbla"},
        {"relative/dir", "/home/player/.local/share/tumbla"}, // relative values are ignored
    };
    ScopedEnv home("HOME", "/home/player");
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultDataDir("tumbla"), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    EXPECT_EQ(PrefsFilePath("/d"), "/d/prefs.sqlite3");
}

} // namespace
