// Planted in the engine's place by the link test: a call up into the game. Built as the engine's
// link check builds the engine, against the layers below the engine only, it must fail to link.
#include "game/GameController.h"

void* PlantedUpwardCall() { return Game::GameController::Ins(); }
