#pragma once

#include "infra/security/KeyAsset.h"

namespace LumoPlugin::Security {

class DESKey {
public:
    static constexpr const char* DEFAULT_NAME = "DESKey";

    // Loaded on first use and kept. A missing, malformed or wrongly sized asset
    // is logged once and every later call throws CryptoError.
    static const KeyAsset& Default();
    // Key and IV: 8 ASCII characters each. Empty when valid, else the reason.
    static std::string Problem(const KeyAsset& asset);
};

}  // namespace LumoPlugin::Security
