#include "engine/prefs/WalCheck.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr std::size_t HEADER_SIZE = 32;
constexpr std::size_t FRAME_HEADER_SIZE = 24;
constexpr std::uint32_t MAGIC = 0x377f0682; // the low bit picks big-endian checksums

std::uint32_t BigEndian(const std::string& bytes, std::size_t at)
{
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at)
{
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
}

// SQLite's running checksum over `size` bytes (a multiple of 8) from `at`.
struct Checksum
{
    bool bigEndian;
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;

    void Add(const std::string& bytes, std::size_t at, std::size_t size)
    {
        for (std::size_t i = at; i < at + size; i += 8) {
            const std::uint32_t a = bigEndian ? BigEndian(bytes, i) : LittleEndian(bytes, i);
            const std::uint32_t b = bigEndian ? BigEndian(bytes, i + 4) : LittleEndian(bytes, i + 4);
            s0 += a + s1;
            s1 += b + s0;
        }
    }
    bool Matches(const std::string& bytes, std::size_t at) const
    {
        return BigEndian(bytes, at) == s0 && BigEndian(bytes, at + 4) == s1;
    }
};

} // namespace

std::optional<std::string> FindDroppedCommits(const std::string& walPath)
{
    std::ifstream in(walPath, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string wal{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (wal.empty())
        return std::nullopt;
    const std::uint32_t magic = wal.size() >= HEADER_SIZE ? BigEndian(wal, 0) : 0;
    Checksum sum{(magic & 1) != 0};
    if ((magic & ~1u) != MAGIC)
        return "the write-ahead log has no valid header: every committed write in it is lost";
    sum.Add(wal, 0, 24);
    const std::uint32_t pageSize = BigEndian(wal, 8);
    if (!sum.Matches(wal, 24) || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return "the write-ahead log header fails its checksum: every committed write in it is lost";

    const std::uint32_t salt1 = BigEndian(wal, 16);
    const std::uint32_t salt2 = BigEndian(wal, 20);
    const std::size_t frameSize = FRAME_HEADER_SIZE + pageSize;
    std::size_t brokenAt = 0; // where replay stops; 0 while it has not
    int dropped = 0;
    for (std::size_t at = HEADER_SIZE; at + FRAME_HEADER_SIZE <= wal.size(); at += frameSize) {
        const bool current = BigEndian(wal, at + 8) == salt1 && BigEndian(wal, at + 12) == salt2;
        if (brokenAt == 0) {
            if (!current)
                break; // the rest is left over from before the log last started again
            if (at + frameSize <= wal.size()) {
                sum.Add(wal, at, 8);
                sum.Add(wal, at + FRAME_HEADER_SIZE, pageSize);
            }
            if (at + frameSize > wal.size() || !sum.Matches(wal, at + 16))
                brokenAt = at;
        }
        // SQLite writes a frame's header before its page: a writer killed in between leaves the
        // last frame of its unfinished commit broken. Only a commit past a broken frame, or a
        // broken commit with frames after it, was finished, and so is lost.
        const bool last = at + frameSize >= wal.size();
        if (brokenAt != 0 && current && BigEndian(wal, at + 4) != 0 && (at > brokenAt || !last))
            ++dropped;
    }
    if (dropped == 0)
        return std::nullopt;
    return "the write-ahead log is damaged: " + std::to_string(dropped) +
           " committed write(s) after the damage are lost";
}

} // namespace engine
