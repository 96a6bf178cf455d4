/*
 * Holds the AES key asset for the whole process, with Problem handed to DefaultKey as the check on
 * its sizes.
 */
#include "infra/security/AESKey.h"

#include "infra/security/DefaultKey.h"

namespace LumoPlugin::Security {

const KeyAsset& AESKey::Default() {
    static DefaultKey key(DEFAULT_NAME, &AESKey::Problem);
    return key.Get();
}

// Sizes count bytes, not characters: fifteen ASCII letters and one two-byte letter make 17 and are
// refused.
std::string AESKey::Problem(const KeyAsset& asset) {
    const auto n = asset.key.size();
    if (n != 16 && n != 24 && n != 32)
        return "\"key\" must be 16, 24 or 32 bytes of UTF-8, not " + std::to_string(n);
    if (asset.iv.size() != 16)
        return "\"iv\" must be 16 bytes of UTF-8, not " + std::to_string(asset.iv.size());
    return "";
}

}  // namespace LumoPlugin::Security
