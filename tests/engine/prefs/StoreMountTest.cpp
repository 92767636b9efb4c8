// The faults of StoreFaultsTest for real where this machine allows it: a read-only bind mount
// and a small tmpfs that fills up, each in a mount namespace of a child process of its own, so
// nothing is left mounted whatever happens. Skipped where mounting is not allowed.
#include "TempDir.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace engine;

namespace {

constexpr int SKIPPED = 77;

// Runs `scenario` in a child with a private mount namespace; its answer is "" when all went
// as it should, else what went wrong. nullopt when mounting is not allowed here (the scenario
// ends the child with SKIPPED when its own mount is refused).
std::optional<std::string> InMountNamespace(const std::function<std::string()>& scenario)
{
    int answer[2];
    if (pipe(answer) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(SKIPPED);
        const std::string problem = scenario();
        if (write(answer[1], problem.data(), problem.size()) < 0)
            _exit(1);
        _exit(0);
    }
    close(answer[1]);
    std::string problem;
    char buffer[256];
    for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;)
        problem.append(buffer, static_cast<std::size_t>(n));
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == SKIPPED)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed with status " + std::to_string(status);
    return problem;
}

// Plays on an unwritable store at `path` (progress: level 7), then lifts the fault with `lift`
// and checks the run's change reached the file. `midRun` starts a fault once the store is open.
std::string PlayOnThenRecover(const std::string& path, const std::function<bool()>& lift,
                              const std::function<void()>& midRun = {})
{
    auto store = SqlitePrefsStore::OpenFile(path, {PrefsWrites::Queued, {}});
    if (!store)
        return "no store";
    if (midRun)
        midRun();
    if (store->Get("level") != std::optional<PrefValue>(7))
        return "the stored progress was not read";
    store->Set("level", 8);
    store->Set("notes", std::string(64 * 1024, 'n'));
    if (store->Flush())
        return "a write reported durable on an unwritable store";
    if (store->Notice().text.empty())
        return "no notice";
    if (!lift())
        return "the fault could not be lifted";
    if (!store->Flush())
        return "the kept changes were not written after the fault";
    store.reset();
    auto reopened = SqlitePrefsStore::OpenFile(path);
    if (!reopened || reopened->Get("level") != std::optional<PrefValue>(8))
        return "the change did not reach the file";
    return "";
}

TEST(StoreMounts, AReadOnlyMountIsPlayedOn)
{
    prefs_test::TempDir dir;
    const std::string folder = dir.path.string();
    const std::string path = dir.File("prefs.sqlite3");
    ASSERT_TRUE(SqlitePrefsStore::OpenFile(path)->Set("level", 7));
    auto problem = InMountNamespace([&] {
        if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            _exit(SKIPPED);
        return PlayOnThenRecover(
            path, [&] { return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) == 0; });
    });
    if (!problem)
        GTEST_SKIP() << "mounting is not allowed here";
    EXPECT_EQ(*problem, "");
}

void FillTheDisk(const std::string& filler)
{
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
}

TEST(StoreMounts, AFullTmpfsIsPlayedOn)
{
    for (bool fullAtStart : {true, false}) {
        SCOPED_TRACE(fullAtStart ? "full before the game starts" : "filling up while the game runs");
        prefs_test::TempDir dir;
        const std::string folder = dir.path.string();
        const std::string path = dir.File("prefs.sqlite3");
        const std::string filler = folder + "/filler";
        auto problem = InMountNamespace([&] {
            if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0)
                _exit(SKIPPED);
            if (!SqlitePrefsStore::OpenFile(path)->Set("level", 7))
                return std::string("cannot make the store");
            if (fullAtStart)
                FillTheDisk(filler);
            return PlayOnThenRecover(
                path, [&] { return unlink(filler.c_str()) == 0; },
                [&] {
                    if (!fullAtStart)
                        FillTheDisk(filler);
                });
        });
        if (!problem)
            GTEST_SKIP() << "mounting is not allowed here";
        EXPECT_EQ(*problem, "");
    }
}

TEST(StoreMounts, ANearlyFullTmpfsTakesEveryWriteThatFits)
{
    prefs_test::TempDir dir;
    const std::string folder = dir.path.string();
    const std::string path = dir.File("prefs.sqlite3");
    auto problem = InMountNamespace([&] {
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=2m") != 0)
            _exit(SKIPPED);
        auto store = SqlitePrefsStore::OpenFile(path);
        if (!store->Set("warm", 0))
            return std::string("cannot make the store");
        const std::string filler = folder + "/filler";
        FillTheDisk(filler);
        // Leaves 192 KiB free: far more than 400 small values need, far less than SQLite's own
        // checkpoints let the log grow to.
        std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - 192 * 1024);
        for (int i = 0; i < 400; ++i)
            if (!store->Set("level" + std::to_string(i), i))
                return "write " + std::to_string(i) + " did not fit";
        return std::string();
    });
    if (!problem)
        GTEST_SKIP() << "mounting is not allowed here";
    EXPECT_EQ(*problem, "");
}

} // namespace
