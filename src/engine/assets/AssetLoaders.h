#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetSource.h"

namespace Engine {

// What a loader is handed: the file that matched and its neighbours.
struct AssetData {
    std::string path;  // as asked: "Theme"
    std::string file;  // the file found: "Theme.atlas.json"
    std::vector<std::uint8_t> bytes;
    const AssetSource* source = nullptr;  // valid only during the load call

    std::string_view Text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
    // A file in the same folder as `file` ("Theme.png" beside "Theme.atlas.json").
    std::optional<std::vector<std::uint8_t>> ReadSibling(std::string_view fileName) const;
    std::string Describe() const { return source ? source->Describe(file) : file; }
};

// The loaders by asset type. Each layer registers the types it owns (text assets
// here, textures and atlases in rendering, clips in audio, templates) with the
// file extensions it reads, tried in the given order. A loader throws on bad
// content; the caller logs the message with the file's name and gets null.
class AssetLoaders {
public:
    template <class T>
    using LoadFn = std::function<std::shared_ptr<T>(const AssetData&)>;

    template <class T>
    static void Register(std::vector<std::string> extensions, LoadFn<T> load) {
        RegisterErased(typeid(T), std::move(extensions),
                       [load = std::move(load)](const AssetData& data) -> std::shared_ptr<void> { return load(data); });
    }

    template <class T>
    static void Unregister() { UnregisterErased(typeid(T)); }

    template <class T>
    static bool IsRegistered() { return !Extensions(typeid(T)).empty(); }

    static std::vector<std::string> Extensions(std::type_index type);

    // Loads `path` (no extension) from `source`, uncached. Null when absent or broken.
    template <class T>
    static std::shared_ptr<T> Load(const AssetSource& source, const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), source, path));
    }

    static std::shared_ptr<void> LoadErased(std::type_index type, const AssetSource& source, const std::string& path);

private:
    using ErasedFn = std::function<std::shared_ptr<void>(const AssetData&)>;
    static void RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedFn load);
    static void UnregisterErased(std::type_index type);
};

}  // namespace Engine
