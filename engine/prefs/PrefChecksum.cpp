/*
 * Feeds a preference through zlib's CRC-32 in a fixed layout: key length, key, type byte, then the
 * value as raw text or four little-endian bytes. Checksums already stored depend on this layout,
 * so changing it makes existing rows fail.
 */
#include "engine/prefs/PrefChecksum.h"

#include <zlib.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {

uLong Add(uLong crc, const void* bytes, std::size_t size)
{
    // zlib reads a null buffer as "start over", which an empty key's data() may be.
    return size == 0 ? crc : crc32(crc, static_cast<const Bytef*>(bytes), static_cast<uInt>(size));
}

// Shifting gives the same order on every host: 0x01020304 becomes 04 03 02 01.
std::array<unsigned char, 4> LittleEndian(std::uint32_t word)
{
    return {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
            static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
}

std::uint32_t Bits(const PrefValue& value)
{
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return static_cast<std::uint32_t>(*i);
    float f = std::get<float>(value);
    if (std::isnan(f))
        f = std::numeric_limits<float>::quiet_NaN();
    std::uint32_t bits = 0;
    // Copies the bit pattern; reading a float through an integer pointer would be undefined
    // behaviour.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

} // namespace

std::uint32_t PrefChecksum(std::string_view key, const PrefValue& value)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // The key's length first, so "ab" + "c" and "a" + "bc" differ.
    crc = Add(crc, LittleEndian(static_cast<std::uint32_t>(key.size())).data(), 4);
    crc = Add(crc, key.data(), key.size());
    // Separates values whose bytes agree: int 0 and float 0.0 both give four zero bytes.
    const unsigned char type = static_cast<unsigned char>(TypeOf(value));
    crc = Add(crc, &type, 1);
    if (const auto* text = std::get_if<std::string>(&value))
        crc = Add(crc, text->data(), text->size());
    else
        crc = Add(crc, LittleEndian(Bits(value)).data(), 4);
    return static_cast<std::uint32_t>(crc);
}

} // namespace engine
