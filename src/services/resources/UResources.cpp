#include "services/resources/UResources.h"

namespace LumoPlugin::Update {

std::optional<std::string> UResources::ReqFile(const std::string& path) { return ResManager::Ins()->ReqFile(path); }

std::shared_ptr<void> UResources::Load(const std::string& path, std::type_index type) {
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

}  // namespace LumoPlugin::Update
