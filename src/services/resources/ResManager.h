#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "infra/localization/StreamingAsset.h"

namespace Engine {
class World;
struct Template;
}  // namespace Engine

namespace LumoPlugin::Update {

// The game's resource loader: a downloaded replacement in the download folder
// wins over the build's own resource. One instance, made on first use on a
// persistent object; it answers asynchronous loads from its own routines.
class ResManager : public Engine::Component {
public:
    static constexpr const char* DOWNLOAD_DIR_NAME = "/Update/";
    static constexpr const char* DIR_SPLIT = "_!_";
    // The hot update's index is the one dot-file the folder may hold.
    static constexpr const char* PATCH_INDEX_NAME = ".patchIndex";
    static constexpr const char* OBJECT_NAME = "ResManager(AUTO)";

    using StreamingAsset = LumoPlugin::Localization::StreamingAsset;
    using LoadDone = std::function<void(std::shared_ptr<void>)>;
    using StreamingDone = std::function<void(const StreamingAsset&)>;
    using SceneDone = std::function<void(bool)>;

    // Objects are typed: the same path may hold a template and a text asset.
    struct CacheKey {
        std::string path;
        std::type_index type;
        auto operator<=>(const CacheKey&) const = default;
    };

    // Makes the loader (and reads the download folder) on first use; needs a current world.
    static ResManager* Ins();
    // The live loader, or null; never makes one.
    static ResManager* Existing();

    // File name -> full path of every plain file directly in the download folder.
    std::map<std::string, std::string> DownloadedFiles;
    std::map<CacheKey, std::shared_ptr<void>> CachedObjects;
    std::map<std::string, std::shared_ptr<Engine::AssetBundle>> CachedSceneBundles;
    std::map<CacheKey, std::vector<LoadDone>> AsyncLoadingQueue;
    std::map<std::string, std::vector<SceneDone>> AsyncLoadingSceneQueue;

    static std::string FullDownloadDir();
    void ReadDownloadDir();
    // What ReadDownloadDir would list now, without touching the maps; makes no folder.
    static std::map<std::string, std::string> ListDownloadDir();

    std::optional<std::string> ReqFile(const std::string& fileName) const;
    std::shared_ptr<void> Load(const std::string& path, std::type_index type);
    void LoadAsync(const std::string& path, std::type_index type, LoadDone onDone);

    std::string GetUpdatedStreamingAssetPath(const std::string& path) const;
    // Blocks until read; meant for small local files.
    StreamingAsset LoadStreamingAsset(const std::string& path);
    void LoadStreamingAssetAsync(const std::string& path, StreamingDone onDone);

    bool ReqScene(const std::string& name);
    void ReqSceneAsync(const std::string& name, SceneDone onDone);
    // Whether a scene of that name can be loaded now (a requested bundle, or the build's own).
    bool CanLoadScene(const std::string& name) const;

    // Scenes load from a requested downloaded bundle first, else "Scenes/<name>";
    // after each load the scene's bundles close and the caches go a frame later.
    static void InstallSceneLoader(Engine::World& world);

    // A name the download folder may hold: no folder part, no "..", no dot-file but the index.
    static bool IsPlainFileName(const std::string& name);
    // "UI/HallBoard" -> "UI_!_HallBoard".
    static std::string DownloadNameOf(const std::string& path);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<void> LoadFromBundle(const std::string& label, std::vector<std::uint8_t> bytes,
                                         const std::string& path, std::type_index type);
    // The build's own resource in place of a downloaded file that cannot serve; logged once a file.
    std::shared_ptr<void> BuildCopy(const std::string& file, const std::string& path, std::type_index type,
                                    bool readable);
    bool CacheSceneBundle(const std::string& name, std::vector<std::uint8_t> bytes);
    std::shared_ptr<Engine::Template> SceneTemplate(const std::string& name) const;
    void OnSceneLoaded();
    void FinishLoad(const CacheKey& key, const std::shared_ptr<void>& result);
    void FinishScene(const std::string& name);

    Engine::Routine LoadRoutine(CacheKey key, std::optional<std::string> file);

    std::set<std::string> _damagedFiles;
    Engine::Routine SceneRoutine(std::string name, std::string file);
    Engine::Routine StreamingRoutine(std::string path, StreamingDone onDone);
    Engine::Routine ClearCachesNextFrame();
};

}  // namespace LumoPlugin::Update
