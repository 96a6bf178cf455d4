#include "ui/screens/SignInCalendar.h"

namespace UI {

SignInCalendar::View SignInCalendar::Open(Stored& stored, LastTaken last) {
    View view;
    switch (last) {
        case LastTaken::Never:
            view.highlighted = stored.currentDayIndex;
            break;
        case LastTaken::Today:
            view.highlighted = stored.currentDayIndex;
            view.marked = stored.currentDayIndex + 1;
            view.buttonsActive = false;
            break;
        case LastTaken::Earlier:
            if (!stored.isInSecondDay) {
                stored.currentDayIndex += 1;
                stored.totalSignInTimes += 1;
                if (stored.currentDayIndex >= DAYS) stored.currentDayIndex = 0;
            }
            view.highlighted = stored.currentDayIndex;
            view.marked = stored.currentDayIndex;
            stored.isInSecondDay = true;
            break;
        case LastTaken::Later:
            // The device clock went back past the last reward: nothing to show as taken.
            break;
    }
    return view;
}

SignInCalendar::Reward SignInCalendar::Take(Stored& stored, const Rewards& rewards, std::int32_t multiple,
                                            bool isDouble) {
    stored.isInSecondDay = false;
    Reward reward;
    reward.day = stored.currentDayIndex + 1;
    reward.diamonds = rewards[static_cast<std::size_t>(stored.currentDayIndex)] * (isDouble ? multiple : 1);
    reward.fullSign = stored.totalSignInTimes > DAYS - 1;
    return reward;
}

}  // namespace UI
