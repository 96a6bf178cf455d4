#include "game/RewardRules.h"

#include <cmath>

#include "game/Section.h"
#include "game/Theme.h"

namespace Game {

int32_t RewardValue(GameMode mode, const Level* level, Difficulty difficulty, const RewardSettings& settings) {
    switch (mode) {
        case GameMode::Level: return level && level->OwnSection ? level->OwnSection->Reward : 0;
        case GameMode::Theme:
            switch (difficulty) {
                case Difficulty::Easy: return settings.easyReward;
                case Difficulty::Medium: return settings.mediumReward;
                case Difficulty::Hard: return settings.hardReward;
            }
            return 0;
        case GameMode::Blank: return 0;
    }
    return 0;
}

int32_t RewardMultiple(GameMode mode, const RewardSettings& settings) {
    switch (mode) {
        case GameMode::Theme: return settings.themeMultiple;
        case GameMode::Level: return settings.levelMultiple;
        case GameMode::Blank: return 0;
    }
    return 0;
}

GameWin WinOf(GameMode mode, Level* level, const Theme* theme, Difficulty difficulty, const RewardSettings& settings) {
    GameWin win;
    win.mode = mode;
    win.baseReward = RewardValue(mode, level, difficulty, settings);
    win.multiple = RewardMultiple(mode, settings);
    if (mode != GameMode::Level) {
        win.stats.push_back({"完成主题", {{"章节", theme ? theme->Name : std::string()}, {"难度", DifficultyName(difficulty)}}});
        win.paysReward = true;
        win.reward = win.baseReward;
        win.dayValid = true;
        return win;
    }
    win.level = level;
    win.nextLevel = level && level->NextLevel ? level->NextLevel : level;
    const Section* section = level ? level->OwnSection : nullptr;
    if (!section) return win;
    const bool last = section->IsLast(*level);
    win.paysReward = last;
    if (last) win.reward = win.baseReward;
    win.dayValid = last && section->SectionIndex == 1;
    win.stats.push_back({"通过关卡", {{"关卡", std::to_string(level->LevelIndex)}}});
    if (last) win.stats.push_back({"通过章节", {{"章节", std::to_string(section->SectionIndex)}}});
    return win;
}

VideoBonus VideoBonusOf(const GameWin& win) {
    VideoBonus bonus{win.baseReward * win.multiple, {}};
    if (win.mode == GameMode::Level) {
        const Section* section = win.level ? win.level->OwnSection : nullptr;
        bonus.stats.push_back({"领取三倍奖励", {{"章节", std::to_string(section ? section->SectionIndex : 0)}}});
    }
    return bonus;
}

bool IsRatingPlayTimes(int64_t playTimes) {
    if (playTimes < 6 || (playTimes - 6) % 5 != 0) return false;
    int64_t m = (playTimes - 6) / 5;  // must be n (n + 1)
    auto n = static_cast<int64_t>(std::sqrt(static_cast<double>(m)));
    while (n * (n + 1) > m) --n;
    while ((n + 1) * (n + 2) <= m) ++n;
    return n * (n + 1) == m;
}

UnlockState UnlockRule(bool unlocked, int32_t balance, int32_t cost) {
    if (unlocked) return UnlockState::AlreadyUnlock;
    if (balance < cost) return UnlockState::NeedMoney;
    return UnlockState::Succeed;
}

}  // namespace Game
