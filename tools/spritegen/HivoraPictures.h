#pragma once

#include <filesystem>

namespace spritegen {

// The Hivora screens' pictures into `folder` (content/Img/Hivora): the six pets and their
// silhouettes, the four backgrounds, the shop's frames and lock, the settings' switches and
// icons. Same palette and shapes as the Tumbla screens. False when one cannot be written.
bool DrawHivoraPictures(const std::filesystem::path& folder);

} // namespace spritegen
