#pragma once

#include <cstdint>
#include <map>

#include "game/Level.h"

namespace Game {

// A chapter of level mode.
struct Section {
    int32_t SectionIndex = 0;
    int32_t StartLevelIndex = 0;
    int32_t LevelSize = 0;
    int32_t Reward = 0;  // paid for winning the chapter's last level
    std::map<int32_t, Level*> Levels;

    bool IsFirst(const Level& level) const { return level.LevelIndex == StartLevelIndex; }
    bool IsLast(const Level& level) const { return level.LevelIndex - StartLevelIndex + 1 == LevelSize; }
};

}  // namespace Game
