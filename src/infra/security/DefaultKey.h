#pragma once

#include <string>

#include "infra/security/KeyAsset.h"

namespace LumoPlugin::Security {

// The once-loaded default of one key asset; internal to AESKey and DESKey.
class DefaultKey {
public:
    using Check = std::string (*)(const KeyAsset&);

    DefaultKey(const char* name, Check check) : _name(name), _check(check) {}
    const KeyAsset& Get();

private:
    const char* _name;
    Check _check;
    bool _tried = false;
    KeyAsset _asset;
    std::string _error;
};

}  // namespace LumoPlugin::Security
