#include "services/GameServices.h"

#include "engine/core/Context.h"

namespace Game {

GameServices& GameServices::Ins() { return Engine::Context::Current().Get<GameServices>(); }

void GameServices::Reset() { Ins() = GameServices{}; }

}  // namespace Game
