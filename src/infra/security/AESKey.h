#pragma once

#include "infra/security/KeyAsset.h"

namespace LumoPlugin::Security {

class AESKey {
public:
    static constexpr const char* DEFAULT_NAME = "AESKey";

    // Loaded on first use and kept. A missing, malformed or wrongly sized asset
    // is logged once and every later call throws CryptoError.
    static const KeyAsset& Default();
    // Key: 16, 24 or 32 UTF-8 bytes; IV: 16. Empty when valid, else the reason.
    static std::string Problem(const KeyAsset& asset);
};

}  // namespace LumoPlugin::Security
