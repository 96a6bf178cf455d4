#pragma once

#include <string>

#include "services/client/Analytics.h"

namespace GameClient {

// The desktop's analytics: one JSON line per event in "analytics.jsonl" of the
// data folder, and a line in the log, so events can be checked by hand and in tests.
class LocalAnalytics : public Analytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    void Start(const std::string& appId, const std::string& channel) override;
    std::string DeviceId() override;
    void SetAccount(const std::string& accountId) override;
    void OnEvent(const std::string& id, const std::optional<EventParams>& params) override;

    static std::string FilePath();

private:
    std::string _appId;
    std::string _channel;
    std::string _account;
};

}  // namespace GameClient
