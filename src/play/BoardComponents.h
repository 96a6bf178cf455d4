#pragma once

namespace Game {

// Makes the game screen's components known to templates by class name.
void RegisterBoardComponents();

}  // namespace Game
