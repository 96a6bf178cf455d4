/*
 * Keeps one process-wide table from asset type to loader and runs the lookup that turns a path
 * into an asset. A load copies the loader out under the lock, tries its extensions in order
 * against the given source, and hands the first file found to the loader as AssetData. Through
 * that data the loader can also read neighbouring files from the same source. Nothing is cached
 * here.
 */
#include "engine/assets/AssetLoaders.h"

#include <exception>
#include <map>
#include <mutex>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
struct Loader {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const AssetData&)> load;
};

// "UI/Hall" gives "Hall"; a path without a slash comes back whole.
std::string LastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Registry {
    std::mutex mutex;
    std::map<std::type_index, Loader> loaders;

    Registry() {
        // Text assets belong to this layer, so they are always there.
        loaders.emplace(typeid(TextAsset), Loader{{".txt", ".json", ".bytes"}, [](const AssetData& data) {
                                                      auto asset = std::make_shared<TextAsset>();
                                                      asset->name = LastSegment(data.path);
                                                      asset->text.assign(data.Text());
                                                      asset->bytes = data.bytes;
                                                      // The erased pointer still destroys the object as a
                                                      // TextAsset, because a shared_ptr keeps the deleter
                                                      // it was created with.
                                                      return std::shared_ptr<void>(asset);
                                                  }});
    }
};

// Built on first use, so a loader can be registered from another file's static initialiser
// whatever the order of initialisation.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> AssetData::ReadSibling(std::string_view fileName) const {
    if (!source) return std::nullopt;
    size_t slash = file.rfind('/');
    // With file "UI/Theme.atlas.json", "Theme.png" becomes "UI/Theme.png". The joined path is not
    // checked here; refusing one that is not plain is part of the ReadFile contract.
    std::string path = slash == std::string::npos ? std::string(fileName) : file.substr(0, slash + 1) + std::string(fileName);
    return source->ReadFile(path);
}

void AssetLoaders::RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedFn load) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Replaces any loader the type already had, the built-in text one included.
    registry.loaders[type] = Loader{std::move(extensions), std::move(load)};
}

void AssetLoaders::UnregisterErased(std::type_index type) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.loaders.erase(type);
}

std::vector<std::string> AssetLoaders::Extensions(std::type_index type) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.loaders.find(type);
    // IsRegistered takes the empty list to mean that the type has no loader.
    return it == registry.loaders.end() ? std::vector<std::string>{} : it->second.extensions;
}

std::shared_ptr<void> AssetLoaders::LoadErased(std::type_index type, const AssetSource& source,
                                               const std::string& path) {
    Loader loader;
    {
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.loaders.find(type);
        if (it == registry.loaders.end()) {
            Log::Error("Resources: no loader registered for the type asked for " + path);
            return nullptr;
        }
        loader = it->second;  // copied so a loader may load other assets
    }
    if (!IsPlainRelativePath(path)) {
        Log::Error("Resources: refusing path \"" + path + "\"");
        return nullptr;
    }
    AssetData data;
    data.path = path;
    // Borrowed, so the source must outlive the load call and a loader must not keep the pointer.
    data.source = &source;
    for (const std::string& extension : loader.extensions) {
        // A name given with its extension is taken as is.
        std::string file = EndsWith(path, extension) ? path : path + extension;
        auto bytes = source.ReadFile(file);
        // Only an absent result moves on to the next extension; an empty file counts as found. For
        // a TextAsset, "Notes.json" is tried as "Notes.json.txt" and then as "Notes.json".
        if (!bytes) continue;
        data.file = file;
        data.bytes = std::move(*bytes);
        try {
            std::shared_ptr<void> asset = loader.load(data);
            if (!asset) Log::Error("Resources: " + data.Describe() + " could not be loaded");
            // The first file found decides: if its loader fails, later extensions are not tried.
            return asset;
        } catch (const std::exception& e) {
            Log::Error("Resources: " + data.Describe() + ": " + e.what());
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace Engine
