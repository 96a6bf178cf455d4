/*
 * Ties the name GameController to its class, so that templates can use it.
 */
#include "game/RegisterComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/GameController.h"

namespace Game {

void RegisterComponents() { Engine::ComponentRegistry::Register<GameController>("GameController"); }

}  // namespace Game
