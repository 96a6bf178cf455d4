#pragma once

namespace Game {

// Makes the game screen's components, and the audio, tip and diamond widgets
// it brings, known to templates by class name.
void RegisterBoardComponents();

}  // namespace Game
