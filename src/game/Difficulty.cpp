#include "game/Difficulty.h"

namespace Game {

std::string DifficultyName(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy: return "Easy";
        case Difficulty::Medium: return "Medium";
        case Difficulty::Hard: return "Hard";
    }
    return std::to_string(static_cast<int32_t>(difficulty));
}

}  // namespace Game
