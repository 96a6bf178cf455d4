#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/time/Clock.h"

namespace Game {

// The stored text form of a local date-time: ISO 8601 without a zone,
// "2024-03-05T14:07:09", so that it reads back the same in every locale.
class DateTimeText {
public:
    static std::string Format(const Engine::DateTime& dateTime);
    // Nothing for text that is not that form or names an impossible date or time.
    static std::optional<Engine::DateTime> Parse(std::string_view text);
};

}  // namespace Game
