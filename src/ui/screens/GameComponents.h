#pragma once

namespace UI {

// Every component type the game's templates name, from the UI toolkit up to the
// screens; once per process (repeats are harmless).
void RegisterGameComponents();

}  // namespace UI
