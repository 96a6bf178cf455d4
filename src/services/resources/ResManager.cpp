#include "services/resources/ResManager.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/assets/Paths.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/RunValue.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "engine/routine/Routines.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"

namespace LumoPlugin::Update {

namespace fs = std::filesystem;
using Engine::Log;

namespace {

ResManager*& Instance() { return Engine::RunValue<ResManager, ResManager*>::Get(); }

// Long enough for any local server; a blocking read must never hang the game.
constexpr double BLOCKING_REQUEST_TIMEOUT = 10.0;
constexpr const char* TEMPLATE_SUFFIX = ".tpl.json";

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::string LastSegment(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutExtension(const std::string& fileName) {
    size_t dot = fileName.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The bundle entry holding the scene: a template whose file name is the scene's name.
std::optional<std::string> SceneEntry(const Engine::AssetBundle& bundle, const std::string& name) {
    for (const auto& entry : bundle.GetAllAssetNames()) {
        if (!EndsWith(entry, TEMPLATE_SUFFIX)) continue;
        std::string file = LastSegment(entry);
        if (file.substr(0, file.size() - std::string_view(TEMPLATE_SUFFIX).size()) == name)
            return entry.substr(0, entry.size() - std::string_view(TEMPLATE_SUFFIX).size());
    }
    return std::nullopt;
}

ResManager::StreamingAsset ReadLocal(const std::string& path) {
    ResManager::StreamingAsset asset;
    auto bytes = ReadBytes(path);
    if (!bytes) {
        asset.error = "cannot read " + path;
        return asset;
    }
    asset.bytes = std::move(*bytes);
    asset.text.assign(asset.bytes.begin(), asset.bytes.end());
    return asset;
}

ResManager::StreamingAsset FromRequest(const Engine::WebRequest& request) {
    ResManager::StreamingAsset asset;
    if (request.Result() != Engine::WebRequestResult::Success) {
        asset.error = request.Error().empty() ? "request failed" : request.Error();
        return asset;
    }
    asset.bytes = request.Data();
    asset.text = request.Text();
    return asset;
}

bool IsHttp(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

ResManager* ResManager::Ins() {
    if (Instance()) return Instance();
    auto* world = Engine::World::Current();
    Engine::Object* object = Engine::Object::Create(OBJECT_NAME);
    world->DontDestroyOnLoad(object);
    object->AddComponent<ResManager>();  // Awake sets Instance()
    return Instance();
}

ResManager* ResManager::Existing() { return Instance(); }

void ResManager::Awake() {
    if (Instance() && Instance() != this) Log::Warning("[ResManager] a second loader replaces the first");
    Instance() = this;
    ReadDownloadDir();
}

void ResManager::OnDestroy() {
    if (Instance() == this) Instance() = nullptr;
}

std::string ResManager::FullDownloadDir() { return Engine::Paths::PersistentDataPath() + DOWNLOAD_DIR_NAME; }

bool ResManager::IsPlainFileName(const std::string& name) {
    if (name.empty() || name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) return false;
    if (name.find("..") != std::string::npos) return false;
    return name.front() != '.' || name == PATCH_INDEX_NAME;
}

std::string ResManager::DownloadNameOf(const std::string& path) {
    std::string name;
    for (char c : path) {
        if (c == '/')
            name += DIR_SPLIT;
        else
            name += c;
    }
    return name;
}

void ResManager::ReadDownloadDir() {
    DownloadedFiles.clear();
    CachedObjects.clear();
    for (auto& [name, bundle] : CachedSceneBundles) bundle->Unload(false);
    CachedSceneBundles.clear();
    // Loads in flight keep their queues: their callers are still owed an answer.

    std::string dir = FullDownloadDir();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) Log::Error("[ResManager] cannot create " + dir + ": " + ec.message());
        return;
    }
    DownloadedFiles = ListDownloadDir();
}

std::map<std::string, std::string> ResManager::ListDownloadDir() {
    std::map<std::string, std::string> files;
    std::string dir = FullDownloadDir();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (!IsPlainFileName(name)) {
            Log::Warning("[ResManager] ignored downloaded file with an unsafe name: " + name);
            continue;
        }
        files[name] = it->path().string();
    }
    if (ec) Log::Error("[ResManager] cannot list " + dir + ": " + ec.message());
    return files;
}

std::optional<std::string> ResManager::ReqFile(const std::string& fileName) const {
    auto it = DownloadedFiles.find(fileName);
    if (it == DownloadedFiles.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<void> ResManager::LoadFromBundle(const std::string& label, std::vector<std::uint8_t> bytes,
                                                 const std::string& path, std::type_index type) {
    auto bundle = Engine::AssetBundle::LoadFromMemory(std::move(bytes), label);
    if (!bundle) return nullptr;  // the bundle reader logged why
    auto asset = bundle->LoadAssetErased(type, LastSegment(path));
    bundle->Unload(false);
    if (!asset) Log::Warning("[ResManager] " + label + " holds no " + LastSegment(path) + " for " + path);
    if (asset && type == typeid(Engine::Template)) {
        // Named as the game asked for it, so that the build's own copy can take its place.
        auto* tpl = static_cast<Engine::Template*>(asset.get());
        tpl->path = path;
        tpl->patch = label;
    }
    return asset;
}

std::shared_ptr<void> ResManager::Load(const std::string& path, std::type_index type) {
    CacheKey key{path, type};
    if (auto it = CachedObjects.find(key); it != CachedObjects.end()) return it->second;

    auto file = DownloadedFiles.find(DownloadNameOf(path));
    if (file == DownloadedFiles.end()) return Engine::Resources::LoadBuild(type, path);

    auto bytes = ReadBytes(file->second);
    std::shared_ptr<void> asset = bytes ? LoadFromBundle(file->first, std::move(*bytes), path, type) : nullptr;
    if (!asset) asset = BuildCopy(file->second, path, type, bytes.has_value());
    if (asset) CachedObjects[key] = asset;
    return asset;
}

std::shared_ptr<void> ResManager::BuildCopy(const std::string& file, const std::string& path, std::type_index type,
                                            bool readable) {
    // The hot update's verification repairs the download; until then the build's own copy serves.
    if (_damagedFiles.insert(file).second)
        Log::Error("[ResManager] " + file + (readable ? " is not a usable patch" : " cannot be read") +
                   "; using the build's own " + path + " until the update repairs it");
    return Engine::Resources::LoadBuild(type, path);
}

void ResManager::LoadAsync(const std::string& path, std::type_index type, LoadDone onDone) {
    CacheKey key{path, type};
    if (auto it = CachedObjects.find(key); it != CachedObjects.end()) {
        if (onDone) onDone(it->second);
        return;
    }
    if (auto queue = AsyncLoadingQueue.find(key); queue != AsyncLoadingQueue.end()) {
        queue->second.push_back(std::move(onDone));
        return;
    }
    AsyncLoadingQueue[key].push_back(std::move(onDone));
    std::optional<std::string> file;
    if (auto it = DownloadedFiles.find(DownloadNameOf(path)); it != DownloadedFiles.end()) file = it->second;
    Engine::Routines::Start(this, LoadRoutine(std::move(key), std::move(file)));
}

Engine::Routine ResManager::LoadRoutine(CacheKey key, std::optional<std::string> file) {
    std::shared_ptr<void> result;
    if (file) {
        auto bytes = ReadBytes(*file);
        co_await Engine::NextFrame();
        if (bytes) result = LoadFromBundle(fs::path(*file).filename().string(), std::move(*bytes), key.path, key.type);
        if (!result) result = BuildCopy(*file, key.path, key.type, bytes.has_value());
        if (result && !CachedObjects.contains(key)) CachedObjects[key] = result;
    } else {
        co_await Engine::NextFrame();
        result = Engine::Resources::LoadBuild(key.type, key.path);
    }
    FinishLoad(key, result);
}

void ResManager::FinishLoad(const CacheKey& key, const std::shared_ptr<void>& result) {
    auto queue = AsyncLoadingQueue.find(key);
    if (queue == AsyncLoadingQueue.end()) return;
    auto actions = std::move(queue->second);
    AsyncLoadingQueue.erase(queue);
    for (auto& action : actions)
        if (action) action(result);
}

std::string ResManager::GetUpdatedStreamingAssetPath(const std::string& path) const {
    std::string key = WithoutExtension(LastSegment(path));
    if (auto it = DownloadedFiles.find(key); it != DownloadedFiles.end()) return "file://" + it->second;
    std::string combined = Engine::Paths::StreamingAssetsPath() + "/" + path;
    if (combined.find("://") != std::string::npos) return combined;
    return "file://" + combined;
}

ResManager::StreamingAsset ResManager::LoadStreamingAsset(const std::string& path) {
    if (!Engine::Paths::IsSafeRelativePath(path)) return StreamingAsset{{}, {}, "bad streaming asset path: " + path};
    std::string url = GetUpdatedStreamingAssetPath(path);
    if (url.starts_with("file://")) return ReadLocal(url.substr(7));
    if (!IsHttp(url)) return StreamingAsset{{}, {}, "unsupported address: " + url};

    auto request = Engine::WebRequest::Get(url);
    request->SetTimeout(BLOCKING_REQUEST_TIMEOUT);
    request->Send();
    while (!request->IsDone()) {
        Engine::WebRequests::Pump();
        if (!request->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return FromRequest(*request);
}

void ResManager::LoadStreamingAssetAsync(const std::string& path, StreamingDone onDone) {
    std::string url = Engine::Paths::IsSafeRelativePath(path) ? GetUpdatedStreamingAssetPath(path) : std::string();
    if (IsHttp(url)) {
        auto request = Engine::WebRequest::Get(url);
        request->Send([onDone = std::move(onDone)](Engine::WebRequest& done) {
            if (onDone) onDone(FromRequest(done));
        });
        return;
    }
    Engine::Routines::Start(this, StreamingRoutine(path, std::move(onDone)));
}

Engine::Routine ResManager::StreamingRoutine(std::string path, StreamingDone onDone) {
    co_await Engine::NextFrame();
    StreamingAsset asset = LoadStreamingAsset(path);
    if (onDone) onDone(asset);
}

bool ResManager::CacheSceneBundle(const std::string& name, std::vector<std::uint8_t> bytes) {
    auto bundle = Engine::AssetBundle::LoadFromMemory(std::move(bytes), name);
    if (!bundle) return false;
    if (!SceneEntry(*bundle, name)) {
        Log::Warning("[ResManager] downloaded bundle " + name + " holds no scene " + name);
        bundle->Unload(false);
        return false;
    }
    CachedSceneBundles[name] = bundle;
    return true;
}

bool ResManager::ReqScene(const std::string& name) {
    if (!CachedSceneBundles.contains(name)) {
        if (auto file = DownloadedFiles.find(name); file != DownloadedFiles.end()) {
            if (auto bytes = ReadBytes(file->second))
                CacheSceneBundle(name, std::move(*bytes));
            else
                Log::Error("[ResManager] cannot read " + file->second);
        }
    }
    return CanLoadScene(name);
}

void ResManager::ReqSceneAsync(const std::string& name, SceneDone onDone) {
    auto file = DownloadedFiles.find(name);
    if (CachedSceneBundles.contains(name) || file == DownloadedFiles.end()) {
        if (onDone) onDone(CanLoadScene(name));
        return;
    }
    if (auto queue = AsyncLoadingSceneQueue.find(name); queue != AsyncLoadingSceneQueue.end()) {
        queue->second.push_back(std::move(onDone));
        return;
    }
    AsyncLoadingSceneQueue[name].push_back(std::move(onDone));
    Engine::Routines::Start(this, SceneRoutine(name, file->second));
}

Engine::Routine ResManager::SceneRoutine(std::string name, std::string file) {
    auto bytes = ReadBytes(file);
    co_await Engine::NextFrame();
    if (bytes)
        CacheSceneBundle(name, std::move(*bytes));
    else
        Log::Error("[ResManager] cannot read " + file);
    FinishScene(name);
}

void ResManager::FinishScene(const std::string& name) {
    auto queue = AsyncLoadingSceneQueue.find(name);
    if (queue == AsyncLoadingSceneQueue.end()) return;
    auto actions = std::move(queue->second);
    AsyncLoadingSceneQueue.erase(queue);
    bool ok = CanLoadScene(name);
    for (auto& action : actions)
        if (action) action(ok);
}

std::shared_ptr<Engine::Template> ResManager::SceneTemplate(const std::string& name) const {
    auto it = CachedSceneBundles.find(name);
    if (it == CachedSceneBundles.end() || it->second->IsUnloaded()) return nullptr;
    auto entry = SceneEntry(*it->second, name);
    auto scene = entry ? it->second->LoadAsset<Engine::Template>(*entry) : nullptr;
    if (scene) scene->patch = name;
    return scene;
}

bool ResManager::CanLoadScene(const std::string& name) const {
    if (SceneTemplate(name)) return true;
    return Engine::Resources::LoadBuild<Engine::Template>("Scenes/" + name) != nullptr;
}

void ResManager::InstallSceneLoader(Engine::World& world) {
    world.SetSceneLoader([](Engine::World&, const std::string& name) {
        std::shared_ptr<Engine::Template> scene;
        if (ResManager* res = Existing()) scene = res->SceneTemplate(name);
        if (!scene) scene = Engine::Resources::LoadBuild<Engine::Template>("Scenes/" + name);
        Engine::Templates::InstantiateScene(scene, name);
        if (ResManager* res = Existing()) res->OnSceneLoaded();
    });
}

void ResManager::OnSceneLoaded() {
    for (auto& [name, bundle] : CachedSceneBundles) bundle->Unload(false);
    Engine::Routines::Start(this, ClearCachesNextFrame());
}

Engine::Routine ResManager::ClearCachesNextFrame() {
    co_await Engine::NextFrame();
    CachedObjects.clear();
    CachedSceneBundles.clear();
}

}  // namespace LumoPlugin::Update
