#pragma once

namespace Wordgrove {

class ScriptDriver;

// Plays `levels` levels from the current one as a player would, through the driver:
// the hall's level button, a drag across each word, a tap to go on. Prints a line per
// won level and a closing line with the level and balance. 0 when every level was
// won, 1 when play got stuck or the game was closed.
int RunAutoPlay(ScriptDriver& driver, int levels);

}  // namespace Wordgrove
