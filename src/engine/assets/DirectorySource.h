/*
 * Declares the asset source that maps relative paths onto a root folder; a relative root follows
 * the process's working directory at each call.
 */
#pragma once

#include "engine/assets/AssetSource.h"

namespace Engine {

// Asset files under a folder on disk.
class DirectorySource : public AssetSource {
public:
    explicit DirectorySource(std::string root) : _root(std::move(root)) {}

    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) const override;
    std::string Describe(const std::string& path) const override;
    const std::string& Root() const { return _root; }

private:
    std::string _root;
};

}  // namespace Engine
