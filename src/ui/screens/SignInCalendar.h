#pragma once

#include <array>
#include <cstdint>

namespace UI {

// The rules of the seven-day sign-in calendar, apart from the store and the screen.
// The calendar moves on one day at the first opening after a reward taken on an
// earlier date, stays there until that day's reward is taken, and wraps after day 7;
// missed days neither reset nor skip it.
class SignInCalendar {
public:
    static constexpr int DAYS = 7;
    using Rewards = std::array<std::int32_t, DAYS>;
    static constexpr Rewards DEFAULT_REWARDS = {20, 30, 40, 50, 60, 70, 100};

    // What the store keeps between openings.
    struct Stored {
        std::int32_t currentDayIndex = 0;  // the day on offer, 0 to 6
        bool isInSecondDay = false;        // the index already moved on for the reward now open
        std::int32_t totalSignInTimes = 0;  // day advances ever made
    };

    // When the last reward was taken, next to today's date.
    enum class LastTaken { Never, Today, Earlier, Later };

    // What the seven cells and the two buttons show.
    struct View {
        int highlighted = -1;  // the cell on offer; -1 for none
        int marked = 0;        // cells 0 to marked - 1 carry the taken mark
        bool buttonsActive = true;
    };

    // The reward just taken.
    struct Reward {
        std::int32_t diamonds = 0;
        int day = 0;            // 1 to 7
        bool fullSign = false;  // taken after the seventh advance: a whole week signed
    };

    // The opening of the dialog: moves `stored` on when a new day has come.
    static View Open(Stored& stored, LastTaken last);
    // Takes the reward of the day on offer, `multiple` times over when doubled.
    static Reward Take(Stored& stored, const Rewards& rewards, std::int32_t multiple, bool isDouble);

    static bool IsDayIndex(std::int32_t index) { return index >= 0 && index < DAYS; }
};

}  // namespace UI
