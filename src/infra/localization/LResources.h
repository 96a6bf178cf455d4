#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "infra/localization/ResourceLoader.h"

namespace LumoPlugin::Localization {

// Loads a resource in the current language's copy (the language folder in front
// of the path) and falls back to the path as given when that copy does not exist.
class LResources {
public:
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(Load(path, typeid(T)));
    }
    static std::shared_ptr<void> Load(const std::string& path, std::type_index type);

    template <class T>
    static void LoadAsync(const std::string& path, std::function<void(std::shared_ptr<T>)> onDone) {
        LoadAsync(path, typeid(T), [onDone = std::move(onDone)](std::shared_ptr<void> result) {
            if (onDone) onDone(std::static_pointer_cast<T>(std::move(result)));
        });
    }
    static void LoadAsync(const std::string& path, std::type_index type, ResourceLoader::LoadDone onDone);

    static StreamingAsset LoadStreamingAsset(const std::string& path);
    static void LoadStreamingAssetAsync(const std::string& path, ResourceLoader::StreamingDone onDone);
    static std::optional<std::string> ReqFile(const std::string& path);

    // The loader underneath; the build's own content until the game installs another.
    static ResourceLoader& Loader();
    static void SetLoader(std::shared_ptr<ResourceLoader> loader);
};

}  // namespace LumoPlugin::Localization
