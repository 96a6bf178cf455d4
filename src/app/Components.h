#pragma once

namespace Wordgrove {

// Every component type the game's templates name, layer by layer from the UI toolkit up to
// the game screen; once per process (repeats are harmless).
void RegisterComponents();

}  // namespace Wordgrove
