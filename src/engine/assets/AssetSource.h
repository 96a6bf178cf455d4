#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Where asset files come from: a folder on disk, a bundle, a patch folder.
// Paths are "/"-separated, relative to the source, with their extension.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // Empty when the file is absent or the path is not a plain relative path.
    virtual std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) const = 0;
    // Names the file in log lines and error messages.
    virtual std::string Describe(const std::string& path) const = 0;
};

// True for "UI/Hall" or "a/b.png"; false for absolute paths, "..", ".", empty
// segments, backslashes and NUL, so no asset name can reach outside its source.
bool IsPlainRelativePath(const std::string& path);

}  // namespace Engine
