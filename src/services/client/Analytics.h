#pragma once

#include <optional>
#include <string>

#include "services/client/StatParam.h"

namespace GameClient {

// The analytics SDK as the native module uses it: start-up, account, custom events.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Start(const std::string& appId, const std::string& channel) = 0;
    // The SDK's own id for this device.
    virtual std::string DeviceId() = 0;
    virtual void SetAccount(const std::string& accountId) = 0;
    // No params for events raised without a parameter map.
    virtual void OnEvent(const std::string& id, const std::optional<EventParams>& params) = 0;
};

}  // namespace GameClient
