#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/Clock.h"

namespace UI {

// Clock helpers for once-a-day rules; all time comes from Engine::Clock.
class TimeUtil {
public:
    // Whole seconds since 1970-01-01 00:00:00 UTC.
    static std::int64_t Timestamp();

    // A local date as stored for daily rules: "yyyy-M-d" (2024-3-7).
    static std::string DateText(const Engine::DateTime& date);
    static std::string Today();
    // The date part of a stored date; a time after it is allowed and dropped.
    // Nothing for text that names no real date.
    static std::optional<Engine::DateTime> ParseDate(std::string_view text);
    // The stored date of a key, or the earliest date when missing or unreadable.
    static Engine::DateTime StoredDate(const std::string& key);
    // -1, 0 or 1 by calendar date alone.
    static int CompareDates(const Engine::DateTime& a, const Engine::DateTime& b);
    static bool IsToday(const Engine::DateTime& date);
    static bool IsMinDate(const Engine::DateTime& date);

    // Seconds from local midnight to now, with the fraction.
    static double SecondsSinceLocalMidnight();
};

}  // namespace UI
