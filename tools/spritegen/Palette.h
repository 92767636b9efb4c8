#pragma once

#include "SpriteCanvas.h"

// The soft colours every picture of the game is drawn in, both modes alike.
namespace spritegen {

inline constexpr Rgba WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Rgba SHADOW{0.0f, 0.0f, 0.0f, 0.12f};
inline constexpr Rgba CORAL{1.0f, 0.54f, 0.50f, 1.0f};
inline constexpr Rgba MINT{0.50f, 0.85f, 0.75f, 1.0f};
inline constexpr Rgba SKY{0.56f, 0.77f, 0.99f, 1.0f};
inline constexpr Rgba BUTTER{1.0f, 0.88f, 0.54f, 1.0f};
inline constexpr Rgba AMBER{0.98f, 0.72f, 0.30f, 1.0f};
inline constexpr Rgba INK{0.27f, 0.25f, 0.33f, 1.0f};

} // namespace spritegen
