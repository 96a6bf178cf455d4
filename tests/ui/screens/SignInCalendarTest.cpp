/*
 * Plays scripted days against the sign-in calendar and compares what each opening shows and each
 * reward pays. Play keeps the two things that outlive an opening, the Stored value and the day of
 * the last reward, and turns that day into a LastTaken before every Open. ExpectSeen then compares
 * the result with a story's table, step by step. The last test skips Play and calls Open and Take
 * directly, to watch the stored counters over two weeks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/screens/SignInCalendar.h"

namespace {

using UI::SignInCalendar;
using LastTaken = SignInCalendar::LastTaken;

// A player's days as the dialog sees them: each step is the calendar day it happens
// on (days since the first), whether the dialog is only looked at or a reward is
// taken, and whether doubled.
struct Step {
    int day;
    enum { Look, Take, TakeDouble } what;
};

// Recorded from the opening, before that step's reward is taken, so a Take step still shows active
// buttons and its own day unmarked. The highlighted day counts from 0, with -1 for none; marked is
// how many days carry a mark.
struct Seen {
    int highlighted, marked;
    bool active;
    int diamonds;  // of a reward taken at that step; 0 for a look
    bool fullSign;
};

// Every step opens the calendar first, even a look, because Open may change the stored state. The
// caller's steps may go back in time, which stands for a clock set back.
std::vector<Seen> Play(const std::vector<Step>& steps) {
    SignInCalendar::Stored stored;
    int lastTakenDay = -1;  // never
    std::vector<Seen> seen;
    for (const Step& step : steps) {
        // The never case must be tested first, since -1 would otherwise compare as an earlier day.
        // With the last reward on day 6, a step on day 3 gives Later.
        LastTaken last = lastTakenDay < 0              ? LastTaken::Never
                         : lastTakenDay == step.day    ? LastTaken::Today
                         : lastTakenDay < step.day     ? LastTaken::Earlier
                                                       : LastTaken::Later;
        auto view = SignInCalendar::Open(stored, last);
        Seen s{view.highlighted, view.marked, view.buttonsActive, 0, false};
        if (step.what != Step::Look) {
            EXPECT_TRUE(view.buttonsActive) << "a reward taken through inactive buttons, day " << step.day;
            // With the 2 passed here, the second day's 30 diamonds become 60 when the last
            // argument is true.
            auto reward = SignInCalendar::Take(stored, SignInCalendar::DEFAULT_REWARDS, 2, step.what == Step::TakeDouble);
            s.diamonds = reward.diamonds;
            s.fullSign = reward.fullSign;
            // A look leaves this day alone, so the next opening on a new day is still told
            // Earlier.
            lastTakenDay = step.day;
        }
        seen.push_back(s);
    }
    return seen;
}

void ExpectSeen(const std::vector<Step>& steps, const std::vector<Seen>& expected, const std::string& story) {
    SCOPED_TRACE(story);
    auto seen = Play(steps);
    // Stops here on a length mismatch, because the loop indexes both vectors.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(seen[i].highlighted, expected[i].highlighted);
        EXPECT_EQ(seen[i].marked, expected[i].marked);
        EXPECT_EQ(seen[i].active, expected[i].active);
        EXPECT_EQ(seen[i].diamonds, expected[i].diamonds);
        EXPECT_EQ(seen[i].fullSign, expected[i].fullSign);
    }
}

TEST(SignInCalendar, OpeningsAndRewardsDayByDay) {
    using S = Step;
    // The steps and seen rows pair up by index. In the week story, takes on days 0 to 6 highlight
    // 0 to 6; the take on day 7 highlights 0 again, pays 20 and is the first with fullSign true.
    struct Story {
        const char* name;
        std::vector<Step> steps;
        std::vector<Seen> seen;
    } stories[] = {
        {"first opening ever: day 1 on offer, nothing marked; taken, it is marked and closed for the day",
         {{0, S::Take}, {0, S::Look}},
         {{0, 0, true, 20, false}, {0, 1, false, 0, false}}},
        {"the next day doubled gives 60, with day 1 marked",
         {{0, S::Take}, {1, S::TakeDouble}, {1, S::Look}},
         {{0, 0, true, 20, false}, {1, 1, true, 60, false}, {1, 2, false, 0, false}}},
        {"five days away after day 3: day 4 is offered, no day is skipped",
         {{0, S::Take}, {1, S::Take}, {2, S::Take}, {7, S::Take}},
         {{0, 0, true, 20, false}, {1, 1, true, 30, false}, {2, 2, true, 40, false}, {3, 3, true, 50, false}}},
        {"two openings on a new day before taking advance once",
         {{0, S::Take}, {1, S::Look}, {1, S::Look}, {1, S::Take}},
         {{0, 0, true, 20, false}, {1, 1, true, 0, false}, {1, 1, true, 0, false}, {1, 1, true, 30, false}}},
        {"a new day only looked at, then taken days later: still the day after the last taken",
         {{0, S::Take}, {1, S::Look}, {4, S::Take}},
         {{0, 0, true, 20, false}, {1, 1, true, 0, false}, {1, 1, true, 30, false}}},
        {"after day 7 the calendar starts again at day 1 with no marks; the eighth reward is a full sign",
         {{0, S::Take}, {1, S::Take}, {2, S::Take}, {3, S::Take}, {4, S::Take}, {5, S::Take}, {6, S::Take},
          {7, S::Take}, {8, S::Take}},
         {{0, 0, true, 20, false}, {1, 1, true, 30, false}, {2, 2, true, 40, false}, {3, 3, true, 50, false},
          {4, 4, true, 60, false}, {5, 5, true, 70, false}, {6, 6, true, 100, false}, {0, 0, true, 20, true},
          {1, 1, true, 30, true}}},
        {"clock set back before the last reward: nothing marked, buttons active",
         {{5, S::Take}, {6, S::Take}, {3, S::Look}},
         {{0, 0, true, 20, false}, {1, 1, true, 30, false}, {-1, 0, true, 0, false}}},
    };
    for (const auto& story : stories) ExpectSeen(story.steps, story.seen, story.name);
}

TEST(SignInCalendar, AdvancesAreCountedAndTheIndexStaysInTheWeek) {
    SignInCalendar::Stored stored;
    for (int day = 1; day <= 15; ++day) {
        SignInCalendar::Open(stored, LastTaken::Earlier);
        // Checked between Open and Take, so the wrap after the seventh reward is caught in the
        // round where it happens.
        EXPECT_TRUE(SignInCalendar::IsDayIndex(stored.currentDayIndex));
        SignInCalendar::Take(stored, SignInCalendar::DEFAULT_REWARDS, 2, false);
    }
    EXPECT_EQ(stored.totalSignInTimes, 15);
    // The index names the next day to take: 0 after fourteen rewards, 1 after the fifteenth.
    EXPECT_EQ(stored.currentDayIndex, 15 % 7);
    EXPECT_FALSE(stored.isInSecondDay);
}

}  // namespace
