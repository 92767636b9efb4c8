#pragma once

#include "engine/prefs/PrefValue.h"

#include <cstdint>
#include <string_view>

namespace engine {

// The CRC-32 stored beside each preference row: over the key, the type and the value's bytes,
// so a flipped byte in any of them, or a row whose value was swapped for another's, fails it.
// Every NaN checks as the one NaN the store reads back (SQLite keeps no NaN payload).
std::uint32_t PrefChecksum(std::string_view key, const PrefValue& value);

} // namespace engine
