#pragma once

#include <string_view>

namespace LumoPlugin {

// How the log tells of a backend that gives no answer: the first time in a run is a warning,
// every later time an info line, so a backend that cannot be reached is one warning on the
// terminal however often the game tries again (the log file keeps every line).
class BackendLog {
public:
    static void NoAnswer(std::string_view line);
};

}  // namespace LumoPlugin
