#include "StoreFixtures.h"
#include "TempDir.h"

#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace engine;

namespace {

constexpr int ROUNDS = 40;

// The child: writes "n" = i then "k<i>" = i for i = first, first + 1, ... and reports each i
// whose two writes have returned, until it is killed.
[[noreturn]] void WriteUntilKilled(const std::string& path, std::int32_t first, int reportFd)
{
    auto store = SqlitePrefsStore::OpenFile(path);
    if (!store)
        _exit(2);
    for (std::int32_t i = first;; ++i) {
        if (!store->Set("n", i) || !store->Set("k" + std::to_string(i), i))
            _exit(3);
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i))
            _exit(4);
    }
}

TEST(PrefsCrashSafety, EveryReportedWriteSurvivesSigkill)
{
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    LogCapture log;
    const std::int32_t confirmed = prefs_test::KillWhileWriting(
        ROUNDS, 12, [&](std::int32_t first, int fd) { WriteUntilKilled(path, first, fd); },
        [&](std::int32_t acknowledged) {
            auto store = SqlitePrefsStore::OpenFile(path);
            ASSERT_TRUE(store);
            if (acknowledged < 0)
                return;
            // "n" may be one ahead: its write returned but the child died before reporting.
            const auto n = store->Get("n");
            ASSERT_TRUE(n && std::holds_alternative<std::int32_t>(*n));
            EXPECT_GE(std::get<std::int32_t>(*n), acknowledged);
            EXPECT_LE(std::get<std::int32_t>(*n), acknowledged + 1);
            for (std::int32_t i = 0; i <= acknowledged; ++i)
                ASSERT_EQ(store->Get("k" + std::to_string(i)), std::optional<PrefValue>(i)) << "k" << i;
        });
    EXPECT_GT(confirmed, ROUNDS); // the kills did land between writes, not only before the first
    for (const auto& line : log.lines)
        EXPECT_NE(line.level, LogLevel::Error) << line.message;
}

} // namespace
