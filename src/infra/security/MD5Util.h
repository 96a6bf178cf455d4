#pragma once

#include <string>
#include <string_view>

#include "infra/security/Bytes.h"

namespace LumoPlugin::Security {

// Lower-case hexadecimal MD5 digests (32 characters).
class MD5Util {
public:
    static std::string GetMD5(std::string_view text);
    static std::string GetMD5(const Bytes& bytes);
    // Throws std::runtime_error when the file cannot be opened or read.
    static std::string GetMD5ForFile(const std::string& path);
    // Ordinal comparison ignoring ASCII letter case, for digests.
    static bool EqualIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace LumoPlugin::Security
