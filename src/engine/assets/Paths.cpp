/*
 * Works out the folders for build content, streaming assets and player data, and holds them in one
 * mutex-guarded state. Each getter fills its value on first use and then returns a reference into
 * that state, so a later setter changes the string that earlier callers refer to. The setters
 * belong at start-up, before other threads read the paths. The player data folder is also created
 * on demand.
 */
#include "engine/assets/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
// An empty optional means the path is not decided yet; a setter or the first getter call fills it.
struct PathState {
    std::mutex mutex;
    std::optional<std::string> resources;
    std::optional<std::string> streaming;
    std::optional<std::string> persistent;
    bool persistentMade = false;
};

PathState& State() {
    static PathState state;
    return state;
}

// An unset variable and an empty one both come back as "", so callers need a single test.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// $WORDGROVE_ASSETS, else an "assets" folder beside the executable or above it,
// else the source tree's.
std::string AssetsRoot() {
    std::string fromEnv = Env("WORDGROVE_ASSETS");
    if (!fromEnv.empty()) return fromEnv;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For /opt/game/bin/app this looks for "assets" in /opt/game/bin, /opt/game, /opt and then
        // /.
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (IsDirectory(dir / "assets")) return (dir / "assets").string();
            // The parent of the root is the root itself, so without this the loop would not end.
            if (dir == dir.root_path()) break;
        }
    }
    return std::string(WG_SOURCE_DIR) + "/assets";
}

std::string DefaultPersistent() {
    std::string xdg = Env("XDG_DATA_HOME");
    // Relative XDG paths are invalid by the base-directory rules; ignore them.
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "wordgrove").string();
    std::string home = Env("HOME");
    // Without a home folder, the data goes under the working directory, in
    // ./.local/share/wordgrove.
    if (home.empty()) home = ".";
    return (fs::path(home) / ".local" / "share" / "wordgrove").string();
}
}  // namespace

const std::string& Paths::ResourcesPath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.resources) state.resources = AssetsRoot() + "/Resources";
    return *state.resources;
}

const std::string& Paths::StreamingAssetsPath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.streaming) state.streaming = AssetsRoot() + "/StreamingAssets";
    return *state.streaming;
}

const std::string& Paths::PersistentDataPath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.persistent) state.persistent = DefaultPersistent();
    if (!state.persistentMade) {
        std::error_code ec;
        fs::create_directories(*state.persistent, ec);
        if (ec) Log::Error("Paths: cannot create data folder " + *state.persistent + ": " + ec.message());
        // Set even after a failure, so creation is tried and its error logged once per configured
        // path, not on every call.
        state.persistentMade = true;
    }
    return *state.persistent;
}

void Paths::SetResourcesPath(std::string path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.resources = std::move(path);
}

void Paths::SetStreamingAssetsPath(std::string path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.streaming = std::move(path);
}

void Paths::SetPersistentDataPath(std::string path) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.persistent = std::move(path);
    // The new folder has not been created yet, so the next PersistentDataPath call must do it.
    state.persistentMade = false;
}

bool Paths::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        // Only a whole ".." segment is refused: "a/../b" fails and "a..b/c" passes. Unlike
        // IsPlainRelativePath, this lets "." and empty segments through.
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace Engine
