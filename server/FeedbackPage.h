#pragma once

#include <string>
#include <vector>

#include "server/BackendStore.h"

namespace WordgroveServer {

// The page the game opens in its web view: the device's messages and the answers to
// them, and a form for a new message. Everything from outside is escaped.
class FeedbackPage {
public:
    static constexpr std::size_t MAX_MESSAGE = 2000;

    struct Who {
        std::string appId, udid, uid;
    };

    static std::string Render(const Who& who, const std::vector<BackendStore::Entry>& entries);
    static std::string Escape(const std::string& text);
    // "/feedback?appId=…&udid=…&uid=…" with each value percent-encoded.
    static std::string Address(const Who& who);
};

}  // namespace WordgroveServer
