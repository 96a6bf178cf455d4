/*
 * Pins the static clock to chosen instants and checks what it reports, how it splits an instant
 * into local calendar parts, and how those parts turn into text and back. The fake time and UTC
 * offset are global to Clock, so tests that depend on them hold a scope object that installs them
 * and gives the system clock back on exit. Expected values sit on edges such as midnight, year
 * ends, leap days and instants before 1970, where an arithmetic slip shows.
 */
#include <gtest/gtest.h>

#include "engine/time/Clock.h"

using namespace Engine;

namespace {
// Ties the fake clock to a block: the destructor restores system time even when an assertion
// leaves the test early, so no later test inherits a frozen clock. The offset is in seconds east
// of UTC.
struct FakeClockScope {
    FakeClockScope(std::int64_t ms, int offset = 0) { Clock::UseFake(ms, offset); }
    ~FakeClockScope() { Clock::UseSystem(); }
};
}  // namespace

TEST(Clock, FakeClockHoldsStillAndAdvancesByHand) {
    FakeClockScope fake(1709769600123);  // 2024-03-07 00:00:00.123 UTC
    EXPECT_EQ(Clock::UnixMilliseconds(), 1709769600123);
    EXPECT_EQ(Clock::UnixSeconds(), 1709769600);
    // From .123 past midnight this lands on 23:59:59.999, the last millisecond of the 7th, so the
    // single millisecond added below must turn the day.
    Clock::Advance(86400000 - 124);
    EXPECT_EQ(Clock::UnixSeconds(), 1709855999);
    EXPECT_EQ(Clock::LocalNow().day, 7);
    Clock::Advance(1);
    EXPECT_EQ(Clock::LocalNow().day, 8);
}

TEST(Clock, LocalPartsFollowTheOffsetAcrossDayAndYearEdges) {
    struct Case {
        std::int64_t unix;
        int offset;
        // The last field is the weekday counted from Sunday as 0, so 1970-01-01 gives 4. For unix
        // -1 the division into days has to round down; rounding toward zero would give a 1970
        // date.
        DateTime local;
    } cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0, 0, 4}},
        {1709769600, 8 * 3600, {2024, 3, 7, 8, 0, 0, 0, 4}},
        {1709769599, -5 * 3600, {2024, 3, 6, 18, 59, 59, 0, 3}},
        {1704067199, 0, {2023, 12, 31, 23, 59, 59, 0, 0}},
        {1704067199, 3600, {2024, 1, 1, 0, 59, 59, 0, 1}},
        {951782400, 0, {2000, 2, 29, 0, 0, 0, 0, 2}},
        {-1, 0, {1969, 12, 31, 23, 59, 59, 0, 3}},
    };
    for (const auto& c : cases) {
        FakeClockScope fake(0, c.offset);
        EXPECT_EQ(Clock::ToLocal(c.unix), c.local) << c.unix << " @" << c.offset;
    }
}

TEST(Clock, DefaultTextFormRoundTripsAndRejectsNonsense) {
    DateTime t{2024, 3, 7, 9, 5, 3, 0, 4};
    EXPECT_EQ(Clock::Format(t), "2024/3/7 9:05:03");
    EXPECT_EQ(Clock::Parse("2024/3/7 9:05:03"), t);
    EXPECT_EQ(Clock::Format(Clock::MinValue()), "0001/1/1 0:00:00");
    EXPECT_EQ(Clock::Parse(Clock::Format(Clock::MinValue()))->year, 1);
    for (const char* bad : {"", "2024/2/30 0:00:00", "2023/2/29 0:00:00", "2024/13/1 0:00:00", "2024/3/7 24:00:00",
                            "2024/3/7", "2024-3-7 9:05:03", "2024/3/7 9:05:03 PM", "x"})
        EXPECT_FALSE(Clock::Parse(bad)) << bad;
    EXPECT_TRUE(Clock::Parse("2024/2/29 23:59:59"));
}

TEST(Clock, TheCommandLineFormReadsOnlyRealDateTimesAtFullWidth) {
    // The extra parentheses keep the macro from splitting the braced initialiser at its commas.
    EXPECT_EQ(Clock::ParseIso("2026-12-24T10:00:00"), (DateTime{2026, 12, 24, 10, 0, 0, 0, 4}));
    EXPECT_EQ(Clock::ParseIso("2024-02-29T23:59:59")->day, 29);
    for (const char* bad : {"", "2026-12-24", "2026-12-24 10:00:00", "2026-1-24T10:00:00", "2026-12-24T10:00",
                            "2023-02-29T00:00:00", "2026-12-24T24:00:00", "2026-12-24T10:00:00Z", "26-12-24T10:00:00"})
        EXPECT_FALSE(Clock::ParseIso(bad)) << bad;
}

TEST(Clock, LocalDateTimesTurnBackIntoTheirInstant) {
    // The last offset is five and a half hours west, so whole-hour arithmetic would fail here.
    for (int offset : {0, 8 * 3600, -5 * 3600 - 1800}) {
        FakeClockScope fake(0, offset);
        for (std::int64_t unix : {0LL, 1709769599LL, 1767225600LL, -86401LL})
            EXPECT_EQ(Clock::FromLocal(Clock::ToLocal(unix)), unix) << unix << " @" << offset;
    }
}

TEST(Clock, FramesOfASixtiethAddUpToWholeSeconds) {
    FakeClockScope fake(1000);
    // One step is 16.67 ms. Cutting each to 16 ms would give 86400 after 5400 steps, so the
    // fraction must carry over between calls.
    for (int i = 0; i < 60 * 90; ++i) Clock::AdvanceSeconds(1.0 / 60);
    EXPECT_EQ(Clock::UnixMilliseconds(), 1000 + 90000);
}
