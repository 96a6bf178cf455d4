#include "game/GameServices.h"

namespace Game {

GameServices& GameServices::Ins() {
    static GameServices services;
    return services;
}

void GameServices::Reset() { Ins() = GameServices{}; }

}  // namespace Game
