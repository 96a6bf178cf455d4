#include "services/resources/UResources.h"

#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "infra/localization/LResources.h"
#include "infra/localization/ResourceLoader.h"

namespace LumoPlugin::Update {

namespace {

// The language-aware loader on top of UResources, so localized resources take downloaded
// replacements too.
class LocalizedLoads final : public Localization::ResourceLoader {
public:
    std::shared_ptr<void> Load(std::type_index type, const std::string& path) override {
        return UResources::Load(path, type);
    }
    void LoadAsync(std::type_index type, const std::string& path, LoadDone onDone) override {
        UResources::LoadAsync(path, type, std::move(onDone));
    }
    Localization::StreamingAsset LoadStreamingAsset(const std::string& path) override {
        return UResources::LoadStreamingAsset(path);
    }
    void LoadStreamingAssetAsync(const std::string& path, StreamingDone onDone) override {
        UResources::LoadStreamingAssetAsync(path, std::move(onDone));
    }
    std::optional<std::string> ReqFile(const std::string& fileName) override { return UResources::ReqFile(fileName); }
};

}  // namespace

std::optional<std::string> UResources::ReqFile(const std::string& path) { return ResManager::Ins()->ReqFile(path); }

std::shared_ptr<void> UResources::Load(const std::string& path, std::type_index type) {
    // The content tools read the catalogue without a running game, and so without downloads.
    if (!Engine::World::Current()) return Engine::Resources::LoadBuild(type, path);
    return ResManager::Ins()->Load(path, type);
}

void UResources::LoadAsync(const std::string& path, std::type_index type, ResManager::LoadDone onDone) {
    ResManager::Ins()->LoadAsync(path, type, std::move(onDone));
}

UResources::StreamingAsset UResources::LoadStreamingAsset(const std::string& path) {
    return ResManager::Ins()->LoadStreamingAsset(path);
}

void UResources::LoadStreamingAssetAsync(const std::string& path, ResManager::StreamingDone onDone) {
    ResManager::Ins()->LoadStreamingAssetAsync(path, std::move(onDone));
}

bool UResources::ReqScene(const std::string& name) { return ResManager::Ins()->ReqScene(name); }

void UResources::ReqSceneAsync(const std::string& name, ResManager::SceneDone onDone) {
    ResManager::Ins()->ReqSceneAsync(name, std::move(onDone));
}

void UResources::UseForEveryLoad() {
    ResManager::Ins();
    Engine::Resources::SetLoader([](std::type_index type, const std::string& path) {
        // Once the loader has gone with its world, the build's own store.
        if (ResManager* loader = ResManager::Existing()) return loader->Load(path, type);
        return Engine::Resources::LoadBuild(type, path);
    });
    Localization::LResources::SetLoader(std::make_shared<LocalizedLoads>());
}

}  // namespace LumoPlugin::Update
