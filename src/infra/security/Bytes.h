/*
 * Gives the security code one byte buffer type and copies it to and from strings byte for byte,
 * zeros included, without any encoding check.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace LumoPlugin::Security {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
inline std::string ToString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace LumoPlugin::Security
