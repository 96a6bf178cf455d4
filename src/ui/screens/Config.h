#pragma once

#include <cstdint>
#include <string_view>

namespace UI {

// The game's tuning, from the settings asset "config" (a patch may replace it).
class Config {
public:
    static constexpr const char* PATH = "config";

    std::int32_t freeDiamond = 100;            // diamonds per free-diamond video
    std::int32_t freeDiamondTime = 300;        // cooldown of the free-diamond button, seconds
    std::int32_t freeDiamondNoCdGetTimes = 2;  // grants that start no cooldown
    std::int32_t shareRewardDiamond = 30;      // the first share of a day

    // Read afresh on every call so a downloaded replacement takes effect; a missing
    // or broken asset gives the defaults, with a log line.
    static Config Ins();
    // Members absent or of the wrong kind keep their defaults.
    static Config FromJson(std::string_view text);
};

}  // namespace UI
