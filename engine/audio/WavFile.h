#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The outcome of reading a WAV file: a clip, or an error naming the file and what is wrong.
struct WavLoadResult
{
    std::shared_ptr<AudioClip> clip;
    std::string error;
    // Set when the file was readable but damaged in a way that could be worked around
    // (a data chunk shorter than it claims): the clip holds what was there.
    std::string warning;

    explicit operator bool() const { return clip != nullptr; }
};

// RIFF/WAVE files of 16-bit PCM, mono or stereo (plain or WAVE_FORMAT_EXTENSIBLE headers).
// Other chunks are skipped. Reading never throws and never logs: the caller decides how to
// report the result.
class WavFile
{
public:
    // `name` becomes the clip's name; `source` names the file in messages.
    static WavLoadResult Decode(std::span<const uint8_t> bytes, std::string name, const std::string& source);
    // The clip is named after the file's stem ("Sounds/Break.wav" gives "Break").
    static WavLoadResult Load(const std::filesystem::path& path);

    // 16-bit PCM; samples are clamped to [-1, 1] and rounded.
    static std::vector<uint8_t> Encode(const AudioClip& clip);
    // False with `error` filled when the file cannot be written.
    static bool Save(const std::filesystem::path& path, const AudioClip& clip, std::string& error);
};

} // namespace engine
