#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Vector2.h"

namespace Game {

using OnDiamondNumChange = std::function<void()>;

// The player's balance and a few flags and times, each bound to one key of the
// encrypted store and read or written there on every access: nothing is cached.
class StaticData {
public:
    static constexpr const char* DIAMOND_NUM_KEY = "diamondNum";
    static constexpr const char* DIAMOND_ACTIVE_TIME_KEY = "diamondActiveTime";
    static constexpr const char* REMAINING_TIME_TO_ACTIVE_KEY = "RemainingTimeToActive";
    static constexpr const char* FREE_DIAMOND_GET_TIMES_KEY = "freeDiamondGetTimes";
    static constexpr const char* IS_RED_POINT_SHOW_KEY = "isRedPointShow";
    static constexpr const char* IS_TODAY_SHOW_DAILY_BONUS_KEY = "isTodayShowDailyBonusOnHallBoard";
    static constexpr const char* IS_SHOW_VIDEO_KEY = "isShowVideo";
    static constexpr int32_t DEFAULT_DIAMOND_NUM = 300;

    // Reads every key once, so that a value that cannot be read is kept aside and logged
    // at start-up, before any write replaces it.
    static void CheckStored();

    // Setting the balance writes it, then raises DiamondNumChanged. Callers check
    // balances before spending; nothing is checked here. A stored balance that is not
    // a number of 0 or more reads as the default.
    static int32_t DiamondNum();
    static void SetDiamondNum(int32_t value);

    // Unix seconds of the hall's last time record.
    static int64_t DiamondDisableTime();
    static void SetDiamondDisableTime(int64_t value);
    // Whole seconds until local midnight at that record.
    static int64_t RemainingTimeToActive();
    static void SetRemainingTimeToActive(int64_t value);
    static int32_t FreeDiamondGetTimes();
    static void SetFreeDiamondGetTimes(int32_t value);
    static bool IsRedPointShow();
    static void SetIsRedPointShow(bool value);
    static bool IsTodayShowDailyBonusOnHallBoard();
    static void SetIsTodayShowDailyBonusOnHallBoard(bool value);
    // True from the start of a rewarded video until one reports success.
    static bool IsShowVideo();
    static void SetIsShowVideo(bool value);

    // DiamondNumChanged; returns an id for RemoveDiamondNumChanged.
    static int AddDiamondNumChanged(OnDiamondNumChange listener);
    static void RemoveDiamondNumChanged(int id);

    // Adds addValue at once, then plays the diamond flight; action runs when it is over
    // (at once when no flight is shown).
    static void AddDiamonWithAnim(int32_t addValue, float delay, Engine::Vector2 animStartPos, Engine::Vector2 endPos,
                                  bool isNeedJump, std::function<void()> action);
};

}  // namespace Game
