#pragma once

#include <string>

namespace LumoPlugin::Security {

// Key material shipped as a settings asset: Resources/<name>.json holding
// {"key": "...", "iv": "..."}. Kept out of the code so a build can change it.
struct KeyAsset {
    std::string key;
    std::string iv;

    // Throws CryptoError naming the file when it is missing or malformed.
    static KeyAsset Load(const std::string& name);
    static std::string PathOf(const std::string& name);
};

}  // namespace LumoPlugin::Security
