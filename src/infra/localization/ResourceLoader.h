#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "infra/localization/StreamingAsset.h"

namespace LumoPlugin::Localization {

// The loader the language-aware layer sits on. The game installs the update-aware
// one (downloaded replacements first); until then the build's own content is read.
class ResourceLoader {
public:
    using LoadDone = std::function<void(std::shared_ptr<void>)>;
    using StreamingDone = std::function<void(const StreamingAsset&)>;

    virtual ~ResourceLoader() = default;

    // Null when there is no such resource of that type.
    virtual std::shared_ptr<void> Load(std::type_index type, const std::string& path) = 0;
    // onDone(result or null), later or at once.
    virtual void LoadAsync(std::type_index type, const std::string& path, LoadDone onDone) = 0;
    virtual StreamingAsset LoadStreamingAsset(const std::string& path) = 0;
    virtual void LoadStreamingAssetAsync(const std::string& path, StreamingDone onDone) = 0;
    // The full path of the downloaded file named exactly fileName, if there is one.
    virtual std::optional<std::string> ReqFile(const std::string& fileName) = 0;
};

}  // namespace LumoPlugin::Localization
