#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "services/resources/ResManager.h"

namespace LumoPlugin::Update {

// The game's way to load anything by path; each call goes to ResManager::Ins().
class UResources {
public:
    using StreamingAsset = ResManager::StreamingAsset;

    static std::optional<std::string> ReqFile(const std::string& path);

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
    static void LoadAsync(const std::string& path, std::type_index type, ResManager::LoadDone onDone);

    static StreamingAsset LoadStreamingAsset(const std::string& path);
    static void LoadStreamingAssetAsync(const std::string& path, ResManager::StreamingDone onDone);

    static bool ReqScene(const std::string& name);

    // Makes every load by path take a downloaded replacement first: what the engine loads for
    // templates (nested templates, sprites, fonts, clips) and the localized resources too.
    static void UseForEveryLoad();
    static void ReqSceneAsync(const std::string& name, ResManager::SceneDone onDone);
};

}  // namespace LumoPlugin::Update
