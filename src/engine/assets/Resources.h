#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/AssetLoaders.h"

namespace Engine {

// Build content by resource path ("UI/Hall", "Theme": no extension, "/"-separated,
// relative to Paths::ResourcesPath()), through the loader registered for the type.
// Loaded assets are cached by type and path until unloaded.
class Resources {
public:
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }

    // Drops cached assets that nobody else holds.
    static void UnloadUnusedAssets();
    // Drops cached assets of one type that nobody else holds, and that `inUse` (when given) does
    // not keep: an asset may be in use only through what it owns, as an atlas through its sprites.
    using InUse = std::function<bool(const std::shared_ptr<void>& asset)>;
    static size_t UnloadUnused(std::type_index type, const InUse& inUse = {});
    // Drops every cached asset (holders keep theirs).
    static void ClearCache();
    static size_t CachedCount();

    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);

    // What the engine loads by path (templates and what they name, fonts, clips) goes through
    // the loader the game installs, so that a downloaded replacement wins; without one, and
    // for the loader itself, the build's own store.
    using Loader = std::function<std::shared_ptr<void>(std::type_index type, const std::string& path)>;
    static void SetLoader(Loader loader);
    static std::shared_ptr<void> LoadBuild(std::type_index type, const std::string& path);
    template <class T>
    static std::shared_ptr<T> LoadBuild(const std::string& path) {
        return std::static_pointer_cast<T>(LoadBuild(typeid(T), path));
    }
};

}  // namespace Engine
