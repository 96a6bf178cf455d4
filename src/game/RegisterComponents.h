#pragma once

namespace Game {

// Makes the game layer's components known to templates by class name.
void RegisterComponents();

}  // namespace Game
