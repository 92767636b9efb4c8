#pragma once

#include "app/RunOptions.h"

namespace engine {
class Runtime;
}

namespace app {

// Registers every component type, asset loader and scene of the game (the first call does the
// work). False, with a log line, when the content folder cannot be used.
bool RegisterGame(const RunOptions& options);

// Opens the store and attaches the systems a run needs (headless or windowed) to `runtime`.
// False, with a log line, when the run cannot start.
bool PrepareRun(engine::Runtime& runtime, const RunOptions& options);

// Closes the run's store, making every write durable, and frees the data folder for another game.
void FinishRun();

// The project's content folder ($TUMBLA_CONTENT overrides it).
std::string DefaultContentDir();

// The scene a run starts in when none is named.
std::string DefaultScene();

} // namespace app
