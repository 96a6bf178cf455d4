#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "services/client/Analytics.h"

namespace GameClient {

// The desktop's analytics: one JSON line per event in "analytics.jsonl" of the
// data folder, and a line in the log, so events can be checked by hand and in tests.
// A file that would pass its size limit is moved to "analytics.1.jsonl" (replacing the one
// before) and a new one begun, so the record of a long-played game stays bounded.
class LocalAnalytics : public Analytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr const char* OLDER_FILE_NAME = "analytics.1.jsonl";
    static constexpr std::uintmax_t DEFAULT_FILE_LIMIT = 1u << 20;

    void Start(const std::string& appId, const std::string& channel) override;
    std::string DeviceId() override;
    void SetAccount(const std::string& accountId) override;
    void OnEvent(const std::string& id, const std::optional<EventParams>& params) override;

    static std::string FilePath();
    static std::string OlderFilePath();
    void SetFileLimit(std::uintmax_t bytes) { _fileLimit = bytes; }

private:
    void MakeRoomFor(std::size_t bytes) const;

    std::string _appId;
    std::string _channel;
    std::string _account;
    std::uintmax_t _fileLimit = DEFAULT_FILE_LIMIT;
};

}  // namespace GameClient
