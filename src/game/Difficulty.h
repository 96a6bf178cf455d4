#pragma once

#include <cstdint>
#include <string>

namespace Game {

enum class Difficulty : int32_t { Easy = 0, Medium = 1, Hard = 2 };

// "Easy", "Medium", "Hard"; any other value as its decimal text, as statistics send it.
std::string DifficultyName(Difficulty difficulty);

}  // namespace Game
