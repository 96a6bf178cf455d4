#pragma once

#include <string>
#include <vector>

#include "server/BackendStore.h"

namespace WordgroveServer {

// The page the game opens in its web view: the device's messages and the answers to
// them, and a form for a new message. Everything from outside is escaped. Showing it changes
// nothing; the page itself then marks the answers it showed as read.
class FeedbackPage {
public:
    static constexpr std::size_t MAX_MESSAGE = 2000;

    struct Who {
        std::string appId, udid, uid;
    };

    // Made anew for each page: the key that makes a message sent twice count once, and the
    // nonce that lets only the page's own script run.
    struct Secrets {
        std::string formKey, scriptNonce;
    };

    // A key or nonce of 32 random hexadecimal digits.
    static std::string RandomToken();
    // Whether a form's key is one the page could have made (or none).
    static bool IsFormKey(const std::string& key);
    static std::string Render(const Who& who, const std::vector<BackendStore::Entry>& entries, const Secrets& secrets);
    static std::string Escape(const std::string& text);
    // "/feedback?appId=…&udid=…&uid=…" with each value percent-encoded.
    static std::string Address(const Who& who);
};

}  // namespace WordgroveServer
