#pragma once

namespace Engine {
class App;
}

// Plays `levels` levels from the current one as a player would: presses, drags
// and releases over each word's cells, then taps to go on. Prints a line per won
// level and a closing line with the level and balance. Expects the first scene
// to be loaded. 0 when every level was won, 1 when play got stuck or the app quit.
int RunAutoPlay(Engine::App& app, int levels);
