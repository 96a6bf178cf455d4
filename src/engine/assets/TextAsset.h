#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// A .txt, .json or .bytes file loaded as is.
struct TextAsset {
    std::string name;  // the last segment of its path, without extension
    std::string text;
    std::vector<std::uint8_t> bytes;
};

}  // namespace Engine
