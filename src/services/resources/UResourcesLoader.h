#pragma once

#include "infra/localization/ResourceLoader.h"

namespace LumoPlugin::Update {

// Puts the language-aware loader on top of UResources, so localized resources
// take downloaded replacements too: LResources::SetLoader(make_shared<UResourcesLoader>()).
class UResourcesLoader : public LumoPlugin::Localization::ResourceLoader {
public:
    std::shared_ptr<void> Load(std::type_index type, const std::string& path) override;
    void LoadAsync(std::type_index type, const std::string& path, LoadDone onDone) override;
    LumoPlugin::Localization::StreamingAsset LoadStreamingAsset(const std::string& path) override;
    void LoadStreamingAssetAsync(const std::string& path, StreamingDone onDone) override;
    std::optional<std::string> ReqFile(const std::string& fileName) override;
};

}  // namespace LumoPlugin::Update
