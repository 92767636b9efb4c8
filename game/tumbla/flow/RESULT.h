#pragma once

// How a Tumbla level ended.
enum class RESULT { NONE = 0, WIN = 1, LOSE = 2 };
