#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Builds an asset bundle; used by the bundle tool and by tests.
class AssetBundleWriter {
public:
    // Throws std::invalid_argument for a name that is not a plain relative path or is already added.
    void Add(const std::string& name, std::vector<std::uint8_t> bytes);
    void Add(const std::string& name, const std::string& text);
    // Throws std::runtime_error when the file cannot be read.
    void AddFile(const std::string& name, const std::string& filePath);

    std::vector<std::uint8_t> ToBytes() const;
    // Writes beside the target and renames, so a failed write leaves no half bundle. The
    // target is a new name or a regular file; anything else there is refused.
    // Throws std::runtime_error.
    void WriteToFile(const std::string& path) const;
    std::size_t Count() const { return _names.size(); }

private:
    std::vector<std::string> _names;
    std::vector<std::vector<std::uint8_t>> _data;
};

}  // namespace Engine
