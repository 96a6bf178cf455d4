#include "infra/localization/BuildResourceLoader.h"

#include <fstream>
#include <iterator>

#include "engine/assets/Paths.h"
#include "engine/assets/Resources.h"

namespace LumoPlugin::Localization {

std::shared_ptr<void> BuildResourceLoader::Load(std::type_index type, const std::string& path) {
    return Engine::Resources::LoadBuild(type, path);
}

void BuildResourceLoader::LoadAsync(std::type_index type, const std::string& path, LoadDone onDone) {
    auto result = Load(type, path);
    if (onDone) onDone(std::move(result));
}

StreamingAsset BuildResourceLoader::LoadStreamingAsset(const std::string& path) {
    StreamingAsset asset;
    if (!Engine::Paths::IsSafeRelativePath(path)) {
        asset.error = "bad streaming asset path: " + path;
        return asset;
    }
    std::string full = Engine::Paths::StreamingAssetsPath() + "/" + path;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        asset.error = "cannot open " + full;
        return asset;
    }
    asset.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        asset.text.clear();
        asset.error = "cannot read " + full;
        return asset;
    }
    asset.bytes.assign(asset.text.begin(), asset.text.end());
    return asset;
}

void BuildResourceLoader::LoadStreamingAssetAsync(const std::string& path, StreamingDone onDone) {
    StreamingAsset asset = LoadStreamingAsset(path);
    if (onDone) onDone(asset);
}

std::optional<std::string> BuildResourceLoader::ReqFile(const std::string&) { return std::nullopt; }

}  // namespace LumoPlugin::Localization
