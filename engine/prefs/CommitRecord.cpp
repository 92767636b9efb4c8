#include "engine/prefs/CommitRecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>

namespace engine {

namespace {

// Fixed width, so each note is one write over the last that never leaves a longer tail.
constexpr int WIDTH = 20;

} // namespace

std::string CommitRecordPath(const std::string& storePath)
{
    return storePath + ".commits";
}

std::optional<std::int64_t> ReadCommitRecord(const std::string& storePath)
{
    const int fd = open(CommitRecordPath(storePath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[WIDTH + 1] = {};
    const ssize_t got = read(fd, text, WIDTH + 1);
    close(fd);
    std::int64_t commits = 0;
    if (got != WIDTH + 1 || text[WIDTH] != '\n')
        return std::nullopt;
    const auto [end, ec] = std::from_chars(text, text + WIDTH, commits);
    if (ec != std::errc() || end != text + WIDTH)
        return std::nullopt;
    return commits;
}

void WriteCommitRecord(const std::string& storePath, std::int64_t commits)
{
    const int fd = open(CommitRecordPath(storePath).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char text[WIDTH + 2];
    std::snprintf(text, sizeof text, "%0*lld\n", WIDTH, static_cast<long long>(commits));
    if (pwrite(fd, text, WIDTH + 1, 0) != WIDTH + 1) {
        // Nothing to do: the note only ever lags, and a lagging note raises no alarm.
    }
    close(fd);
}

} // namespace engine
