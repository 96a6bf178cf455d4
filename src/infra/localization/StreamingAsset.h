#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace LumoPlugin::Localization {

// A finished read of a streaming asset: its content, or the error that ended it.
struct StreamingAsset {
    std::vector<std::uint8_t> bytes;
    std::string text;
    std::string error;  // empty when the read succeeded

    bool Ok() const { return error.empty(); }
};

}  // namespace LumoPlugin::Localization
