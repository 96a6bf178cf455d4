#pragma once

#include "app/Script.h"

namespace Wordgrove {

class Session;

// Starts the game in the session and plays it: by the script when it has lines, by
// autoplay when asked, else by the player until quit. The exit status.
int RunGame(Session& session, const Script& script);

}  // namespace Wordgrove
