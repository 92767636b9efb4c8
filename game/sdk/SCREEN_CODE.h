#pragma once

// The Tumbla screens by code; the advertising layer reads the current one (medium rectangles show
// only on WIN and LOSE).
enum class SCREEN_CODE : int { HOME = 0, GAME = 1, LOSE = 2, WIN = 3, REWARD = 4, SHOP = 5, RATE = 6 };
