#pragma once

namespace Game {

// Makes the letter grid's components known to templates by class name.
void RegisterGridComponents();

}  // namespace Game
