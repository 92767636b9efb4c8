/*
 * Tests reading and writing WAV data, mostly in memory. The tests encode a small clip and decode
 * it again, or patch and cut the encoded bytes to imitate other writers and damaged files. The
 * patches use fixed offsets into the layout Encode writes: RIFF header up to 12, fmt chunk from 12
 * to 36, then the data chunk with its samples from 44.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using engine::AudioClip;
using engine::WavFile;

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// WAV numbers are little-endian, so 0xFFFE is stored as FE FF. The vector must already reach at +
// 1, as nothing is grown or checked here.
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Four 16-bit samples after 44 bytes of headers give 52 bytes, the base for the patched and
// shortened files below.
std::vector<uint8_t> ValidMono()
{
    auto clip = AudioClip::Create("Mono", 4, 1, 22050);
    clip->SetData({0.0f, 0.5f, -0.5f, 1.0f}, 0);
    return WavFile::Encode(*clip);
}

TEST(WavFile, EncodedClipsDecodeToTheSameSamples)
{
    for (int channels : {1, 2}) {
        auto clip = AudioClip::Create("Tone", 3, channels, 44100);
        std::vector<float> samples;
        // The values run from -0.75 up to -0.25 for mono and 0.5 for stereo, inside the range that
        // 16-bit samples can hold.
        for (int i = 0; i < 3 * channels; ++i)
            samples.push_back(-0.75f + 0.25f * static_cast<float>(i));
        clip->SetData(samples, 0);
        const auto result = WavFile::Decode(WavFile::Encode(*clip), "Tone", "Tone.wav");
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.clip->channels(), channels);
        EXPECT_EQ(result.clip->frequency(), 44100);
        EXPECT_EQ(result.clip->samples(), 3);
        // The tolerance of 1 / 16384 is two steps of a 16-bit sample, which leaves room for
        // rounding.
        for (size_t i = 0; i < samples.size(); ++i)
            EXPECT_NEAR(result.clip->data()[i], samples[i], 1.0f / 16384.0f) << channels << " " << i;
    }
}

// 33075 frames at 22050 Hz last 1.5 s. Length counts frames, so the second channel must not double
// it.
TEST(WavFile, LengthComesFromFramesAndRate)
{
    auto clip = AudioClip::Create("Long", 33075, 2, 22050);
    const auto result = WavFile::Decode(WavFile::Encode(*clip), "Long", "Long.wav");
    ASSERT_TRUE(result);
    EXPECT_FLOAT_EQ(result.clip->length(), 1.5f);
}

TEST(WavFile, SkipsUnknownChunksAndReadsExtensibleHeaders)
{
    std::vector<uint8_t> plain = ValidMono();
    // A LIST chunk of odd size (padded) between the header and fmt.
    std::vector<uint8_t> withList(plain.begin(), plain.begin() + 12);
    // The size field says 3, without the pad byte that aligns the next chunk to an even offset. A
    // reader that skipped only 3 bytes would look for fmt one byte too early.
    const std::vector<uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    withList.insert(withList.end(), list.begin(), list.end());
    withList.insert(withList.end(), plain.begin() + 12, plain.end());
    const auto listed = WavFile::Decode(withList, "Mono", "Listed.wav");
    ASSERT_TRUE(listed) << listed.error;
    EXPECT_NEAR(listed.clip->data()[1], 0.5f, 1e-4f);

    std::vector<uint8_t> extensible = plain;
    // 0xFFFE marks the extensible format, where the real encoding is given by the sub-format
    // further on.
    PutU16(extensible, 20, 0xFFFE);
    // Grow fmt to 40 bytes: cbSize, valid bits, channel mask, then the PCM sub-format GUID.
    std::vector<uint8_t> extra(24, 0);
    // 22 is the number of bytes after cbSize. The sub-format starts at byte 8 of this block, after
    // cbSize, valid bits and the channel mask, and its leading 1 means PCM.
    extra[0] = 22;
    extra[8] = 1;
    extensible.insert(extensible.begin() + 36, extra.begin(), extra.end());
    // The low byte of the fmt size: 16 + 24 = 40. It lies before the insertion point, so its
    // offset has not moved.
    extensible[16] = 40;
    const auto ext = WavFile::Decode(extensible, "Mono", "Extensible.wav");
    ASSERT_TRUE(ext) << ext.error;
    EXPECT_EQ(ext.clip->samples(), 4);
}

TEST(WavFile, BrokenFilesGiveAnErrorNamingTheFileAndTheFault)
{
    const std::vector<uint8_t> valid = ValidMono();
    // Patches a copy, so each case differs from the valid file in one field only: offset 20 is the
    // encoding, 22 the channel count and 34 the bits per sample.
    auto with = [&](size_t at, uint16_t value) {
        std::vector<uint8_t> b = valid;
        PutU16(b, at, value);
        return b;
    };
    const struct
    {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* fault;
    } cases[] = {
        {"empty", {}, "not a WAV file"},
        {"text", Bytes("hello, this is not a sound file"), "not a WAV file"},
        {"header only", std::vector<uint8_t>(valid.begin(), valid.begin() + 12), "no fmt chunk"},
        {"compressed", with(20, 2), "unsupported encoding 2"},
        {"8-bit", with(34, 8), "8 bits"},
        {"surround", with(22, 6), "channel count 6"},
        {"no data", std::vector<uint8_t>(valid.begin(), valid.begin() + 36), "no data chunk"},
        {"empty data", std::vector<uint8_t>(valid.begin(), valid.begin() + 45), "no samples"},
        {"short fmt", std::vector<uint8_t>(valid.begin(), valid.begin() + 30), "fmt chunk is too short"},
    };
    // Every error must hold both the path passed in and the particular fault. The cuts matter to
    // the byte: 45 leaves one data byte, less than a 16-bit sample, and 30 leaves 10 of the 16 fmt
    // bytes.
    for (const auto& c : cases) {
        const auto result = WavFile::Decode(c.bytes, "Bad", "Sounds/Bad.wav");
        EXPECT_FALSE(result) << c.label;
        EXPECT_NE(result.error.find("Sounds/Bad.wav"), std::string::npos) << c.label << ": " << result.error;
        EXPECT_NE(result.error.find(c.fault), std::string::npos) << c.label << ": " << result.error;
    }
}

// The data header still promises 8 bytes but only 5 are left. That counts as a success with a
// warning, unlike data too short for a single frame, which is an error.
TEST(WavFile, DataCutShortKeepsWhatIsThereWithAWarning)
{
    std::vector<uint8_t> bytes = ValidMono();
    bytes.resize(bytes.size() - 3); // two whole frames and half of a third remain
    const auto result = WavFile::Decode(bytes, "Cut", "Cut.wav");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.clip->samples(), 2);
    EXPECT_NE(result.warning.find("cut short"), std::string::npos);
}

TEST(WavFile, SavedFileLoadsUnderItsStemAndAMissingFileIsAnError)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tumbla_wav_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto clip = AudioClip::Create("Whatever", 100, 1, 8000);
    std::string error;
    ASSERT_TRUE(WavFile::Save(dir / "Break.wav", *clip, error)) << error;
    const auto loaded = WavFile::Load(dir / "Break.wav");
    ASSERT_TRUE(loaded) << loaded.error;
    // The name comes from the file, not from the clip that was saved, which was called "Whatever".
    EXPECT_EQ(loaded.clip->name, "Break");

    const auto missing = WavFile::Load(dir / "Nothing.wav");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("Nothing.wav"), std::string::npos);
    std::filesystem::remove_all(dir);
}

} // namespace
