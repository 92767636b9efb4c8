/*
 * Converts between WAV bytes and AudioClip samples. Decode walks the chunks to find the format and
 * the samples, checks both and only then builds the clip; Load reads a file into memory and passes
 * it to Decode. Encode writes a fixed 44-byte header followed by the samples, and Save puts that
 * in a file. Failures come back as text naming the file.
 */
#include "engine/audio/WavFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian, so they are put together byte by byte whatever the machine's
// order: 0x44 0xAC gives 0xAC44, which is 44100.
uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p)
{
    // Each byte is widened before the shift, since shifting a byte of 0x80 or more by 24 would
    // overflow a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void WriteU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void WriteU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

struct Format
{
    uint16_t code = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

WavLoadResult Fail(const std::string& source, const std::string& what)
{
    WavLoadResult result;
    result.error = fmt::format("{}: {}", source, what);
    return result;
}

// Checks the fmt chunk; an empty string when it describes something we can play.
std::string CheckFormat(const Format& f)
{
    if (f.code != kFormatPcm)
        return fmt::format("unsupported encoding {} (only PCM is read)", f.code);
    if (f.bits != 16)
        return fmt::format("unsupported sample size of {} bits (only 16-bit PCM is read)", f.bits);
    if (f.channels < 1 || f.channels > 2)
        return fmt::format("unsupported channel count {} (mono or stereo only)", f.channels);
    if (f.rate < 1 || f.rate > 192000)
        return fmt::format("invalid sample rate {}", f.rate);
    return {};
}

} // namespace

WavLoadResult WavFile::Decode(std::span<const uint8_t> bytes, std::string name, const std::string& source)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(source, "not a WAV file (no RIFF/WAVE header)");

    Format format;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    bool truncated = false;

    size_t at = 12;
    // Each pass needs a whole 8-byte chunk header, which also keeps the subtraction for available
    // from wrapping below zero.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = ReadU32(chunk + 4);
        const size_t available = bytes.size() - (at + 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available)
                return Fail(source, "fmt chunk is too short");
            format.code = ReadU16(chunk + 8);
            format.channels = ReadU16(chunk + 10);
            format.rate = ReadU32(chunk + 12);
            format.bits = ReadU16(chunk + 22);
            // The extensible header keeps its real encoding 24 bytes into the chunk body, so 40
            // bytes are required; a shorter one keeps its code and is refused by CheckFormat.
            if (format.code == kFormatExtensible && size >= 40)
                format.code = ReadU16(chunk + 32); // the first two bytes of the sub-format GUID
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            // A size larger than what is left is cut down to it, which leads to a warning instead
            // of an error.
            dataSize = std::min(size, available);
            truncated = size > available;
            // The walk ends here, so a fmt chunk placed after the data is not seen and the load
            // fails.
            break;
        }
        // A 5-byte chunk takes 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1); // chunks are padded to an even size
    }

    if (!haveFormat)
        return Fail(source, "no fmt chunk before the data");
    // Must pass before the arithmetic below: it assures one or two channels, so frameBytes is 2 or
    // 4 and never zero.
    if (std::string problem = CheckFormat(format); !problem.empty())
        return Fail(source, problem);
    if (!data)
        return Fail(source, "no data chunk");

    const size_t frameBytes = 2u * format.channels;
    // Rounds down, dropping a partial last frame: 10 bytes of stereo give 2 frames.
    const size_t frames = dataSize / frameBytes;
    if (frames == 0)
        return Fail(source, "the data chunk holds no samples");
    if (frames > static_cast<size_t>(INT32_MAX))
        return Fail(source, "too many samples");

    WavLoadResult result;
    result.clip = std::make_shared<AudioClip>(std::move(name), static_cast<int>(frames), format.channels,
                                              static_cast<int>(format.rate));
    std::vector<float> samples(frames * format.channels);
    // Maps -32768 to -1.0 and 32767 to just below 1.0.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<int16_t>(ReadU16(data + 2 * i))) / 32768.0f;
    result.clip->SetData(samples, 0);
    if (truncated)
        result.warning = fmt::format("{}: the data chunk is cut short; {} frames were read", source, frames);
    return result;
}

WavLoadResult WavFile::Load(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(path.string(), "cannot open the file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Fail(path.string(), "read error");
    return Decode(bytes, path.stem().string(), path.string());
}

std::vector<uint8_t> WavFile::Encode(const AudioClip& clip)
{
    const auto channels = static_cast<uint16_t>(clip.channels());
    const auto rate = static_cast<uint32_t>(clip.frequency());
    const auto dataBytes = static_cast<uint32_t>(clip.data().size() * 2);
    // Sized up front and written in place: growing the vector byte by byte trips a false
    // overflow warning in GCC 12 at -O3.
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    uint8_t* p = out.data();
    std::memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 44 + dataBytes - 8.
    WriteU32(p + 4, 36 + dataBytes);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    WriteU32(p + 16, 16);
    WriteU16(p + 20, kFormatPcm);
    WriteU16(p + 22, channels);
    WriteU32(p + 24, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    WriteU32(p + 28, rate * channels * 2);
    WriteU16(p + 32, static_cast<uint16_t>(channels * 2));
    WriteU16(p + 34, 16);
    std::memcpy(p + 36, "data", 4);
    WriteU32(p + 40, dataBytes);
    p += 44;
    for (float s : clip.data()) {
        // Scaling by 32767 keeps 1.0 within int16_t, where 32768 would not fit; the clamp does the
        // same for louder samples.
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        WriteU16(p, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0f))));
        p += 2;
    }
    return out;
}

bool WavFile::Save(const std::filesystem::path& path, const AudioClip& clip, std::string& error)
{
    const std::vector<uint8_t> bytes = Encode(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = fmt::format("{}: cannot open the file for writing", path.string());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk shows in the stream's state before it is checked.
    out.close();
    if (!out) {
        error = fmt::format("{}: write error", path.string());
        return false;
    }
    return true;
}

} // namespace engine
