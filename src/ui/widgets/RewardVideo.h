#pragma once

#include <functional>
#include <string>

namespace UI {

// A rewarded video the way every offer of the game shows one: the "Ad_not_ready" tip
// when none is ready; the music muted and StaticData::IsShowVideo set while it plays.
class RewardVideo {
public:
    // False, after the tip, when no video is ready. watched runs only for a video
    // that was watched to the end (its finish says "Status": true).
    static bool Show(const std::string& placement, std::function<void()> watched);
};

}  // namespace UI
