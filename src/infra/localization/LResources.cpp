/*
 * Looks for an asset under the current language's folder first and then under the path as given.
 * Every lookup goes through one installed loader, kept in the current engine context and
 * replaceable by SetLoader. The blocking calls ask the loader twice in a row, while the
 * asynchronous ones start the second try from the callback of the first.
 */
#include "infra/localization/LResources.h"

#include <utility>

#include "engine/core/Context.h"
#include "infra/localization/BuildResourceLoader.h"
#include "infra/localization/Localization.h"

namespace LumoPlugin::Localization {

namespace {

// The default member value means a loader is present before SetLoader is ever called.
struct Installed_ {
    std::shared_ptr<ResourceLoader> loader = std::make_shared<BuildResourceLoader>();
};

std::shared_ptr<ResourceLoader>& Installed() { return Engine::Context::Current().Get<Installed_>().loader; }

}  // namespace

// The pointer is never null, as SetLoader swaps null for the build loader. The reference does not
// own the loader, so do not keep it across a SetLoader call.
ResourceLoader& LResources::Loader() { return *Installed(); }

void LResources::SetLoader(std::shared_ptr<ResourceLoader> loader) {
    Installed() = loader ? std::move(loader) : std::make_shared<BuildResourceLoader>();
}

// With en current, "a/b" is tried as "en/a/b" and then "a/b". The template overload casts the
// result unchecked, so the loader must return an object of the type asked for.
std::shared_ptr<void> LResources::Load(const std::string& path, std::type_index type) {
    std::string converted = Localization::ConvertAssetPath(path);
    if (auto result = Loader().Load(type, converted)) return result;
    // Equal paths mean the language has no folder, and a second try would repeat the first.
    if (converted == path) return nullptr;
    return Loader().Load(type, path);
}

void LResources::LoadAsync(const std::string& path, std::type_index type, ResourceLoader::LoadDone onDone) {
    // Worked out once, so a language change during the load does not affect this request.
    std::string converted = Localization::ConvertAssetPath(path);
    // Keep the loader alive for the second try even if another is installed meanwhile.
    std::shared_ptr<ResourceLoader> loader = Installed();
    loader->LoadAsync(type, converted,
                      [loader, type, path, converted, onDone = std::move(onDone)](std::shared_ptr<void> result) {
                          if (result || converted == path) {
                              if (onDone) onDone(std::move(result));
                              return;
                          }
                          loader->LoadAsync(type, path, onDone);
                      });
}

StreamingAsset LResources::LoadStreamingAsset(const std::string& path) {
    std::string converted = Localization::ConvertAssetPath(path);
    StreamingAsset asset = Loader().LoadStreamingAsset(converted);
    if (asset.Ok() || converted == path) return asset;
    return Loader().LoadStreamingAsset(path);
}

void LResources::LoadStreamingAssetAsync(const std::string& path, ResourceLoader::StreamingDone onDone) {
    std::string converted = Localization::ConvertAssetPath(path);
    std::shared_ptr<ResourceLoader> loader = Installed();
    loader->LoadStreamingAssetAsync(converted, [loader, path, converted, onDone = std::move(onDone)](
                                                   const StreamingAsset& asset) {
        if (asset.Ok() || converted == path) {
            if (onDone) onDone(asset);
            return;
        }
        loader->LoadStreamingAssetAsync(path, onDone);
    });
}

std::optional<std::string> LResources::ReqFile(const std::string& path) {
    std::string converted = Localization::ConvertAssetPath(path);
    // An empty file still counts as found; only nullopt leads to the second try.
    if (auto file = Loader().ReqFile(converted)) return file;
    if (converted == path) return std::nullopt;
    return Loader().ReqFile(path);
}

}  // namespace LumoPlugin::Localization
