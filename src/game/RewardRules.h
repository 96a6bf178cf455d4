#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/Difficulty.h"
#include "game/GameMode.h"
#include "game/Level.h"

namespace Game {

struct Theme;

// What games pay and unlocks cost, apart from any store or screen: the game controller applies
// these and saves what they decide.

// The controller's reward settings, as the scene sets them.
struct RewardSettings {
    int32_t easyReward = 10;
    int32_t mediumReward = 20;
    int32_t hardReward = 30;
    int32_t levelMultiple = 3;
    int32_t themeMultiple = 2;
};

// A statistics event to report, by id, with its parameters as text.
struct StatReport {
    std::string id;
    std::map<std::string, std::string> params;
    friend bool operator==(const StatReport&, const StatReport&) = default;
};

// The base reward of a game: a level pays its chapter's reward (the controller pays it only for
// the chapter's last level), a theme board its difficulty's; nothing without a mode.
int32_t RewardValue(GameMode mode, const Level* level, Difficulty difficulty, const RewardSettings& settings);
// How many times the base reward a watched video adds after a paying game; 0 without a mode.
int32_t RewardMultiple(GameMode mode, const RewardSettings& settings);

// What winning a game changes, apart from the board and the count of games won.
struct GameWin {
    GameMode mode = GameMode::Blank;
    Level* level = nullptr;      // the level won, in level mode
    bool paysReward = false;     // a theme board, or the last level of a chapter
    int32_t reward = 0;          // paid at once
    int32_t baseReward = 0;      // RewardValue of the game, paid or not
    int32_t multiple = 0;        // RewardMultiple of the game
    bool dayValid = false;       // the backend's valid play day
    Level* nextLevel = nullptr;  // the level to play next, in level mode
    std::vector<StatReport> stats;
};
// A level pays its chapter's reward when it is the chapter's last; the last level of chapter 1
// and every theme board make the day a valid play day.
GameWin WinOf(GameMode mode, Level* level, const Theme* theme, Difficulty difficulty, const RewardSettings& settings);
// The completion panel's video bonus: the game's base reward times its multiple, with the
// chapter's statistics event in level mode. The panel offers it only after a paying game.
struct VideoBonus {
    int32_t diamonds = 0;
    std::vector<StatReport> stats;
};
VideoBonus VideoBonusOf(const GameWin& win);

// 6, 16, 36, 66, 106, ...: 6 + 5 n (n + 1) games won ask for a rating.
bool IsRatingPlayTimes(int64_t playTimes);

// Rewarded videos that unlock a theme of the video price.
constexpr int32_t VIDEOS_TO_UNLOCK = 3;

enum class UnlockState : int32_t { Succeed = 0, NeedMoney = 1, AlreadyUnlock = 2 };
// Buying a theme: never takes the balance below zero.
UnlockState UnlockRule(bool unlocked, int32_t balance, int32_t cost);

}  // namespace Game
