#pragma once

// The shared headless fixture trips -Wshadow (its constructor parameter is named like the
// member it sets); silenced here until it is renamed there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "support/HeadlessApp.h"
#pragma GCC diagnostic pop
