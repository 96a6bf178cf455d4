#pragma once

#include "app/Options.h"

namespace Engine {
class App;
}

// Starts the game in a ready app (engine types registered, data folder, preferences,
// device and language set from the command line) and runs it; the exit status.
int RunGame(Engine::App& app, const Wordgrove::Options& options);
