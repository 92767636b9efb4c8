#include "TempDir.h"

#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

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

bool ReadReport(int fd, std::int32_t& value)
{
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
        const ssize_t n = read(fd, bytes + got, sizeof value - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TEST(PrefsCrashSafety, EveryReportedWriteSurvivesSigkill)
{
    prefs_test::TempDir dir;
    const std::string path = dir.File("prefs.sqlite3");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> reportsBeforeKill(0, 12);
    std::uniform_int_distribution<int> extraMicroseconds(0, 3000);

    LogCapture log;
    std::int32_t confirmed = -1; // the highest i reported by any child so far
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(path, confirmed + 1, fds[1]);
        }
        close(fds[1]);

        // Kill at a random moment: after some reports, then a random part of a write later.
        std::int32_t reported = 0;
        for (int wanted = reportsBeforeKill(rng); wanted > 0 && ReadReport(fds[0], reported); --wanted)
            confirmed = reported;
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicroseconds(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
        while (ReadReport(fds[0], reported))
            confirmed = reported;
        close(fds[0]);

        auto store = SqlitePrefsStore::OpenFile(path);
        ASSERT_TRUE(store);
        if (confirmed < 0)
            continue;
        // "n" may be one ahead: its write returned but the child died before reporting.
        const auto n = store->Get("n");
        ASSERT_TRUE(n && std::holds_alternative<std::int32_t>(*n));
        EXPECT_GE(std::get<std::int32_t>(*n), confirmed);
        EXPECT_LE(std::get<std::int32_t>(*n), confirmed + 1);
        for (std::int32_t i = 0; i <= confirmed; ++i)
            ASSERT_EQ(store->Get("k" + std::to_string(i)), std::optional<PrefValue>(i)) << "k" << i;
    }
    EXPECT_GT(confirmed, ROUNDS); // the kills did land between writes, not only before the first
    for (const auto& line : log.lines)
        EXPECT_NE(line.level, LogLevel::Error) << line.message;
}

} // namespace
