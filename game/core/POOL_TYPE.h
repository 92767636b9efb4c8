#pragma once

// What a pooled Tumbla object is.
enum class POOL_TYPE {
    CRASH = 0,     // the pieces of a broken enemy
    DOT = 1,       // one dot of a drawn body
    CRASH_EGG = 2, // the pieces of a broken ally
};
