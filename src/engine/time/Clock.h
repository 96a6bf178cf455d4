#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A calendar date and time of day, in local time unless said otherwise.
struct DateTime {
    int year = 1;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekDay = 1;  // 0 = Sunday; filled by the clock, ignored by Format

    bool operator==(const DateTime&) const = default;
};

// The one wall clock. Everything that needs "now" asks here so tests can hold
// time still or move it by hand.
class Clock {
public:
    static std::int64_t UnixSeconds();
    static std::int64_t UnixMilliseconds();
    static DateTime LocalNow();
    // Local date and time of a Unix instant, in the clock's time zone.
    static DateTime ToLocal(std::int64_t unixSeconds);
    // Seconds east of UTC for that instant.
    static int UtcOffsetSeconds(std::int64_t unixSeconds);

    // The Unix instant of a local date-time in the clock's time zone. In a zone's
    // skipped hour the time is read with the offset from before the change.
    static std::int64_t FromLocal(const DateTime& local);

    // The default text form of a date-time, "yyyy/M/d H:mm:ss", and its parser.
    static std::string Format(const DateTime& dateTime);
    static std::optional<DateTime> Parse(std::string_view text);
    // The command line's form, "yyyy-MM-ddTHH:mm:ss" (2026-12-24T10:00:00).
    static std::optional<DateTime> ParseIso(std::string_view text);
    // The earliest date-time: 0001/1/1 0:00:00.
    static DateTime MinValue() { return DateTime{}; }

    // A fake clock starts at `unixMilliseconds` and moves only by Advance. Its
    // local time is UTC shifted by `utcOffsetSeconds`, whatever TZ says.
    static void UseFake(std::int64_t unixMilliseconds, int utcOffsetSeconds = 0);
    // A fake clock in the system's own time zone: a game run from a set date.
    static void UseFakeInSystemZone(std::int64_t unixMilliseconds);
    // Moves a fake clock; the system clock is left alone.
    static void Advance(std::int64_t milliseconds);
    // The same by a frame's time, keeping the fractions of a millisecond.
    static void AdvanceSeconds(double seconds);
    static void UseSystem();
    static bool IsFake();
};

}  // namespace Engine
