#pragma once

#include <memory>
#include <string>

#include "json/JObject.h"

namespace GameClient {

// The app as the backend session sees it; every value is read live from the client,
// so a device id or patch that arrives later is what the next report carries.
class LumoGameConfig {
public:
    virtual ~LumoGameConfig() = default;
    virtual std::string AppID() const;
    virtual std::string UDID() const;
    virtual std::string PkgType() const;
    // "<VersionCode>.<PatchVersionCode>", e.g. "12.0".
    virtual std::string PkgVersion() const;
    virtual std::shared_ptr<LumoPlugin::Data::Json::JObject> DeviceInfo() const;
};

}  // namespace GameClient
