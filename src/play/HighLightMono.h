#pragma once

#include "engine/core/Component.h"

namespace Game {

// Tags a highlight capsule, so the grid can find every capsule of the board.
class HighLightMono : public Engine::Component {};

}  // namespace Game
