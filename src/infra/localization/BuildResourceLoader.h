#pragma once

#include "infra/localization/ResourceLoader.h"

namespace LumoPlugin::Localization {

// The build's own content: Engine::Resources, and streaming assets as plain files
// under Engine::Paths::StreamingAssetsPath(). Knows nothing of downloads.
class BuildResourceLoader : public ResourceLoader {
public:
    std::shared_ptr<void> Load(std::type_index type, const std::string& path) override;
    void LoadAsync(std::type_index type, const std::string& path, LoadDone onDone) override;
    StreamingAsset LoadStreamingAsset(const std::string& path) override;
    void LoadStreamingAssetAsync(const std::string& path, StreamingDone onDone) override;
    std::optional<std::string> ReqFile(const std::string& fileName) override;
};

}  // namespace LumoPlugin::Localization
