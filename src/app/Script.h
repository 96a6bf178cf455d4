#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/time/Clock.h"

namespace Wordgrove {

class ScriptDriver;

// "clock +90m" moves the wall clock by an amount; "clock 2026-12-31T23:59:30" sets it.
struct ClockMove {
    std::int64_t milliseconds = 0;           // the move, when not absolute
    std::optional<Engine::DateTime> localTime;  // the local date-time to set
    bool operator==(const ClockMove&) const = default;
};

// "swipe Pages left": a drag across a target, towards one of its sides.
struct SwipeMove {
    std::string target;
    int dx = 0, dy = 0;  // the way the finger goes, y up
    bool operator==(const SwipeMove&) const = default;
};

// "scroll List -3": mouse-wheel notches over a target, y > 0 away from the player.
struct ScrollMove {
    std::string target;
    double notches = 0;
    bool operator==(const ScrollMove&) const = default;
};

using ScriptArgument = std::variant<std::monostate, std::string, double, ClockMove, SwipeMove, ScrollMove>;

// One command of the script language: its name, what follows it, and what it does.
// Adding a command is one entry in the table (ScriptCommands.cpp) and its driver method.
struct ScriptCommand {
    const char* name;
    // Reads the text after the name; throws std::invalid_argument saying what is wrong.
    ScriptArgument (*parse)(std::string_view text);
    void (*run)(ScriptDriver& driver, const ScriptArgument& argument);

    static const ScriptCommand* Named(std::string_view name);
    static const std::vector<ScriptCommand>& All();
};

struct ScriptLine {
    int number = 0;  // 1-based, as an editor counts
    const ScriptCommand* command = nullptr;
    ScriptArgument argument;
};

using Script = std::vector<ScriptLine>;

// A line the parser cannot take, with its number.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& reason)
        : std::runtime_error("line " + std::to_string(line) + ": " + reason), _line(line), _reason(reason) {}
    int Line() const { return _line; }
    const std::string& Reason() const { return _reason; }

private:
    int _line;
    std::string _reason;
};

// The whole script, so that nothing runs when a line is wrong. Blank lines and lines
// whose first non-blank character is '#' are skipped. Throws ScriptError.
Script ParseScript(std::string_view text);

}  // namespace Wordgrove
