/*
 * Answers "what time is it" from either the system clock or a hand-moved fake, and converts
 * between Unix instants and calendar fields. The mode and the fake's position sit in one
 * ClockState behind a mutex. Instants pass through UnixMilliseconds, gain the offset from
 * UtcOffsetSeconds and are split into fields by FromUtcMilliseconds; FromLocal goes the other way.
 * The mutex is not recursive, so a method that holds it must not call another that locks it.
 */
#include "engine/time/Clock.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace Engine {

namespace {
struct ClockState {
    // Guards all the fields below.
    std::mutex mutex;
    bool fake = false;
    // Read only while fake is set: true takes offsets from the system zone, false uses fakeOffset.
    bool systemZone = false;
    std::int64_t fakeUs = 0;
    double fractionUs = 0;  // below a microsecond, so that 1/60 s frames add up exactly
    int fakeOffset = 0;
};

// A function-local static is built on first use, so the clock also works during the static
// initialisation of other files.
ClockState& State() {
    static ClockState state;
    return state;
}

// Rounds down where plain division rounds towards zero, so instants before 1970 land in the right
// unit: FloorDiv(-1, 1000) is -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    // Counts from 0000-03-01 instead, so the leap day falls at the end of a counted year. Day 0
    // becomes 719468: era 4, day 135080 of the era, year 369 of it, day 306 of that year, which
    // gives 1970-01-01.
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the counted year that began the March before, hence the extra
    // 1.
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// The inverse of CivilFromDays, with the same March-based year. It does not check its input;
// Checked does that for parsed text.
std::int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DateTime FromUtcMilliseconds(std::int64_t ms) {
    DateTime t;
    const std::int64_t days = FloorDiv(ms, 86400000);
    // Lies in 0 to 86399999 even for a negative ms, because days was rounded down.
    std::int64_t rest = ms - days * 86400000;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600000);
    t.minute = static_cast<int>(rest / 60000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    // The 11 is Thursday's 4 plus 7, which keeps the sum positive for negative days: day -1 gives
    // 10 % 7 = 3, a Wednesday.
    t.weekDay = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
}

int SystemOffset(std::int64_t unixSeconds) {
    std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // An instant the system cannot convert is treated as UTC.
    if (!localtime_r(&time, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

// Takes at most maxDigits digits off the front of text and leaves the rest. With a limit of 2,
// "123/" yields 12 and leaves "3/", so the caller's next Expect fails. Signs and spaces are not
// accepted.
bool ReadInt(std::string_view& text, int& out, size_t maxDigits) {
    size_t n = 0;
    while (n < text.size() && n < maxDigits && text[n] >= '0' && text[n] <= '9') ++n;
    if (n == 0) return false;
    std::from_chars(text.data(), text.data() + n, out);
    text.remove_prefix(n);
    return true;
}

// Consumes c only when it comes next; on failure text is unchanged.
bool Expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
    static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}
// The fields read from a text form, if they name a real date and time, with the day of the week.
std::optional<DateTime> Checked(DateTime t) {
    // The month is tested before DaysInMonth uses it. Hour, minute and second need no lower bound,
    // since ReadInt yields no negative numbers.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    t.weekDay = FromUtcMilliseconds(DaysFromCivil(t.year, t.month, t.day) * 86400000).weekDay;
    return t;
}
}  // namespace

std::int64_t Clock::UnixMilliseconds() {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        // The fake runs in microseconds; the part below a millisecond is rounded down.
        if (state.fake) return FloorDiv(state.fakeUs, 1000);
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::UnixSeconds() { return FloorDiv(UnixMilliseconds(), 1000); }

int Clock::UtcOffsetSeconds(std::int64_t unixSeconds) {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (state.fake && !state.systemZone) return state.fakeOffset;
    }
    // Reached with the lock released, for the system clock and for a fake in the system zone.
    return SystemOffset(unixSeconds);
}

DateTime Clock::ToLocal(std::int64_t unixSeconds) {
    return FromUtcMilliseconds((unixSeconds + UtcOffsetSeconds(unixSeconds)) * 1000);
}

DateTime Clock::LocalNow() {
    // Read once, so that the offset is looked up for the same instant that is converted.
    std::int64_t ms = UnixMilliseconds();
    return FromUtcMilliseconds(ms + static_cast<std::int64_t>(UtcOffsetSeconds(FloorDiv(ms, 1000))) * 1000);
}

// Milliseconds and weekDay are ignored.
std::int64_t Clock::FromLocal(const DateTime& t) {
    std::int64_t asUtc = DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    // The offset at the instant itself; a second guess settles a date across a zone change.
    std::int64_t guess = asUtc - UtcOffsetSeconds(asUtc);
    // Take a zone going from +1 to +2 hours at 01:00 UTC, and local 01:30. Looked up as if it were
    // UTC, 01:30 gives +2 and a guess of 23:30 the day before; the offset there is +1, so the
    // result is 00:30 UTC.
    return asUtc - UtcOffsetSeconds(guess);
}

std::string Clock::Format(const DateTime& t) {
    char buffer[48];
    // Only the year, minutes and seconds are padded, as in "2026/1/5 9:03:07".
    std::snprintf(buffer, sizeof buffer, "%04d/%d/%d %d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buffer;
}

std::optional<DateTime> Clock::Parse(std::string_view text) {
    DateTime t;
    // The digit counts are upper limits, so "2026/01/05 09:03:07" is accepted too. Text left over
    // after the seconds makes the parse fail.
    if (!ReadInt(text, t.year, 4) || !Expect(text, '/') || !ReadInt(text, t.month, 2) || !Expect(text, '/') ||
        !ReadInt(text, t.day, 2) || !Expect(text, ' ') || !ReadInt(text, t.hour, 2) || !Expect(text, ':') ||
        !ReadInt(text, t.minute, 2) || !Expect(text, ':') || !ReadInt(text, t.second, 2) || !text.empty())
        return std::nullopt;
    return Checked(t);
}

std::optional<DateTime> Clock::ParseIso(std::string_view text) {
    DateTime t;
    // Every field at its full width: "2026-1-5T..." is not this form.
    auto fixed = [&text](int& out, size_t digits) {
        size_t before = text.size();
        // ReadInt accepts fewer digits than asked for, so the width is checked by how much text it
        // consumed.
        return ReadInt(text, out, digits) && before - text.size() == digits;
    };
    if (!fixed(t.year, 4) || !Expect(text, '-') || !fixed(t.month, 2) || !Expect(text, '-') || !fixed(t.day, 2) ||
        !Expect(text, 'T') || !fixed(t.hour, 2) || !Expect(text, ':') || !fixed(t.minute, 2) || !Expect(text, ':') ||
        !fixed(t.second, 2) || !text.empty())
        return std::nullopt;
    return Checked(t);
}

void Clock::UseFake(std::int64_t unixMilliseconds, int utcOffsetSeconds) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.fake = true;
    state.systemZone = false;
    state.fakeUs = unixMilliseconds * 1000;
    // A fraction left from an earlier fake run would otherwise shift the new one.
    state.fractionUs = 0;
    state.fakeOffset = utcOffsetSeconds;
}

void Clock::UseFakeInSystemZone(std::int64_t unixMilliseconds) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.fake = true;
    // fakeOffset can keep its old value, since it is not read in this mode.
    state.systemZone = true;
    state.fakeUs = unixMilliseconds * 1000;
    state.fractionUs = 0;
}

void Clock::Advance(std::int64_t milliseconds) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.fakeUs += milliseconds * 1000;
}

void Clock::AdvanceSeconds(double seconds) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    double us = seconds * 1e6 + state.fractionUs;
    // Rounding down keeps the remainder in 0 to 1 for backward steps too. A 1/60 s frame is
    // 16666.67 us: 16666 are added now and about 0.67 is carried into the next call.
    double whole = std::floor(us);
    state.fakeUs += static_cast<std::int64_t>(whole);
    state.fractionUs = us - whole;
}

void Clock::UseSystem() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The fake's position stays behind but is not read; either UseFake method overwrites it.
    state.fake = false;
}

bool Clock::IsFake() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.fake;
}

}  // namespace Engine
