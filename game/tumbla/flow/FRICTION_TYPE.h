#pragma once

// Which friction material the dot body gets (see LevelInfo).
enum class FRICTION_TYPE { NO_FRICTION = 0, HALF_FRICTION = 1, FULL_FRICTION = 2 };
