/*
 * Drives RunPrefsCommand with an argument list, a data folder and two streams, then checks the
 * exit code, the exact text on the output stream and a fragment of the error text. Exit 0 means
 * done, 1 a key that is not there, 2 arguments that are refused and 3 a store that cannot be
 * opened. Besides the command table, one test reads a written file back through SqlitePrefsStore,
 * and one puts a plain file where the data folder belongs.
 */
#include "TempDir.h"

#include "engine/prefs/DataDir.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine;

namespace {

// The invocations run in order against one data folder, so each row sees the rows above it.
TEST(PrefsCommand, ListGetSetDeleteClear)
{
    const struct
    {
        std::vector<std::string> args;
        int exit;
        const char* out;
        const char* err; // a fragment of the error output; "" for none at all
    } cases[] = {
        {{"set", "coins", "40"}, 0, "", ""},
        {{"set", "volume", "0.25"}, 0, "", ""},
        {{"set", "big", "3000000000"}, 2, "", "does not fit an int"}, // past int32: said, not rounded
        {{"set", "big", "3000000000", "--type", "float"}, 0, "", ""},
        {{"set", "", "1"}, 2, "", "the key is empty"},
        {{"set", "name", "Queen Bee"}, 0, "", ""},
        {{"set", "code", "--type", "string", "007"}, 0, "", ""},
        {{"set", "ratio", "2", "--type=float"}, 0, "", ""},
        {{"set", "who", "nan"}, 0, "", ""},          // a name, not a number, unless forced
        {{"set", "odd", "--", "--type"}, 0, "", ""}, // "--" ends the options
        {{"set", "tab", "a\tb"}, 0, "", ""},
        {{"list"},
         0,
         "big\tfloat\t3000000000\ncode\tstring\t007\ncoins\tint\t40\nname\tstring\tQueen Bee\nodd\tstring\t--type\n"
         "ratio\tfloat\t2\ntab\tstring\ta\\tb\nvolume\tfloat\t0.25\nwho\tstring\tnan\n",
         ""},
        {{"get", "coins"}, 0, "40\n", ""},
        {{"get", "Coins"}, 1, "", "no key 'Coins'"},
        {{"set", "coins", "x", "--type", "int"}, 2, "", "'x' is not a int"},
        {{"get", "coins"}, 0, "40\n", ""}, // a refused set leaves the value alone
        {{"delete", "coins"}, 0, "", ""},
        {{"delete", "coins"}, 1, "", "no key 'coins'"},
        {{"get", "coins"}, 1, "", "no key"},
        {{"clear"}, 0, "", ""},
        {{"list"}, 0, "", ""},
        {{}, 2, "", "usage:"},
        {{"frobnicate"}, 2, "", "unknown command 'frobnicate'"},
        {{"get"}, 2, "", "get takes 1 argument"},
        {{"set", "k"}, 2, "", "set takes 2 argument"},
        {{"set", "k", "1", "--type"}, 2, "", "--type needs"},
        {{"set", "k", "1", "--type", "bool"}, 2, "", "unknown type 'bool'"},
        {{"list", "--type", "int"}, 2, "", "--type only goes with set"},
    };
    // Lives outside the loop; a folder per row would start each row with an empty store, and the
    // first get of coins would exit with 1.
    prefs_test::TempDir dir;
    for (const auto& c : cases) {
        std::string line;
        for (const auto& arg : c.args)
            line += arg + " ";
        SCOPED_TRACE("prefs " + line);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunPrefsCommand(c.args, dir.path.string(), out, err), c.exit);
        EXPECT_EQ(out.str(), c.out);
        // An empty fragment needs its own branch: find("") returns 0 on every string, so the
        // search would pass whatever was printed.
        if (*c.err)
            EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
        else
            EXPECT_EQ(err.str(), "");
    }
}

TEST(PrefsCommand, WritesWhatTheGameReads)
{
    prefs_test::TempDir dir;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunPrefsCommand({"set", "stars", "3"}, dir.path.string(), out, err), 0);
    // No --type is given, so 1e-1 has to be taken for a float by its form; stored as a string it
    // would fail the comparison with 0.1f below.
    ASSERT_EQ(RunPrefsCommand({"set", "volume", "1e-1"}, dir.path.string(), out, err), 0);
    // PrefsFilePath derives the file from the same folder. If the command wrote to another place,
    // this store would lack both keys.
    auto store = SqlitePrefsStore::OpenFile(PrefsFilePath(dir.path.string()));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get("stars"), std::optional<PrefValue>(3));
    EXPECT_EQ(store->Get("volume"), std::optional<PrefValue>(0.1f));
}

TEST(PrefsCommand, UnopenableStoreIsReported)
{
    prefs_test::TempDir dir;
    // With a plain file as the data folder, no store can be created beneath it.
    prefs_test::WriteBytes(dir.File("file"), "x");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunPrefsCommand({"list"}, dir.File("file"), out, err), 3);
    EXPECT_NE(err.str().find("cannot open"), std::string::npos);
}

} // namespace
