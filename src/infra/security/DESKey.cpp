/*
 * Supplies the default DES key and IV, loaded once through DefaultKey and passed by Problem before
 * a caller sees them.
 */
#include "infra/security/DESKey.h"

#include "infra/security/DefaultKey.h"

namespace LumoPlugin::Security {

namespace {

bool IsAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

const KeyAsset& DESKey::Default() {
    static DefaultKey key(DEFAULT_NAME, &DESKey::Problem);
    return key.Get();
}

std::string DESKey::Problem(const KeyAsset& asset) {
    // size() counts bytes, so the ASCII test is what makes 8 bytes mean 8 characters.
    if (asset.key.size() != 8 || !IsAscii(asset.key)) return "\"key\" must be 8 ASCII characters";
    if (asset.iv.size() != 8 || !IsAscii(asset.iv)) return "\"iv\" must be 8 ASCII characters";
    return "";
}

}  // namespace LumoPlugin::Security
