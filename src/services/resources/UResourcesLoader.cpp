#include "services/resources/UResourcesLoader.h"

#include "services/resources/UResources.h"

namespace LumoPlugin::Update {

std::shared_ptr<void> UResourcesLoader::Load(std::type_index type, const std::string& path) {
    return UResources::Load(path, type);
}

void UResourcesLoader::LoadAsync(std::type_index type, const std::string& path, LoadDone onDone) {
    UResources::LoadAsync(path, type, std::move(onDone));
}

LumoPlugin::Localization::StreamingAsset UResourcesLoader::LoadStreamingAsset(const std::string& path) {
    return UResources::LoadStreamingAsset(path);
}

void UResourcesLoader::LoadStreamingAssetAsync(const std::string& path, StreamingDone onDone) {
    UResources::LoadStreamingAssetAsync(path, std::move(onDone));
}

std::optional<std::string> UResourcesLoader::ReqFile(const std::string& fileName) {
    return UResources::ReqFile(fileName);
}

}  // namespace LumoPlugin::Update
