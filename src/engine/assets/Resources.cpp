/*
 * Loads build content by type and path and shares it through a cache taken from the current
 * Context. LoadErased goes to the installed loader if there is one, otherwise to LoadBuild, which
 * reads from the resources folder and fills the cache. The unload calls work on that cache alone,
 * so what an installed loader stores elsewhere is not touched.
 */
#include "engine/assets/Resources.h"

#include <map>
#include <tuple>
#include <mutex>
#include <utility>

#include "engine/assets/DirectorySource.h"
#include "engine/assets/Paths.h"
#include "engine/core/Context.h"

namespace Engine {

namespace {
// Keyed by the folder too, so pointing the resources elsewhere never serves stale files.
using Key = std::tuple<std::type_index, std::string, std::string>;

struct Cache {
    std::mutex mutex;
    std::map<Key, std::shared_ptr<void>> assets;
};

struct LoaderSlot {
    Resources::Loader loader;
};

Cache& TheCache() { return Context::Current().Get<Cache>(); }

Resources::Loader& TheLoader() { return Context::Current().Get<LoaderSlot>().loader; }
}  // namespace

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
    if (const Loader& loader = TheLoader()) return loader(type, path);
    return LoadBuild(type, path);
}

// An empty loader restores the direct route to LoadBuild.
void Resources::SetLoader(Loader loader) { TheLoader() = std::move(loader); }

std::shared_ptr<void> Resources::LoadBuild(std::type_index type, const std::string& path) {
    std::string root = Paths::ResourcesPath();
    Key key{type, root, path};
    auto& cache = TheCache();
    {
        std::lock_guard lock(cache.mutex);
        auto it = cache.assets.find(key);
        if (it != cache.assets.end()) return it->second;
    }
    // Loaded outside the lock: a loader may load other assets (an atlas its texture).
    std::shared_ptr<void> asset = AssetLoaders::LoadErased(type, DirectorySource(root), path);
    // Failures are not cached, so a later call tries the file again.
    if (!asset) return nullptr;
    std::lock_guard lock(cache.mutex);
    // If another thread stored the same key meanwhile, emplace keeps its asset and this copy is
    // dropped, so both callers share one object.
    auto [it, added] = cache.assets.emplace(std::move(key), asset);
    return it->second;
}

void Resources::UnloadUnusedAssets() {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // A count of 1 means the cache is the only holder.
    std::erase_if(cache.assets, [](const auto& entry) { return entry.second.use_count() == 1; });
}

size_t Resources::UnloadUnused(std::type_index type, const InUse& inUse) {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // `inUse` runs with the cache locked, so it must not call back into Resources functions that
    // take the same mutex. It is asked only about assets of this type that have no other holder.
    return std::erase_if(cache.assets, [&](const auto& entry) {
        return std::get<0>(entry.first) == type && entry.second.use_count() == 1 && !(inUse && inUse(entry.second));
    });
}

void Resources::ClearCache() {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.assets.clear();
}

size_t Resources::CachedCount() {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    return cache.assets.size();
}

}  // namespace Engine
