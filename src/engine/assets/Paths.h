#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The folders the game reads and writes. The host sets them once at start-up
// (command line, environment); tests point them at temporary folders.
class Paths {
public:
    // Build content loaded by path: assets/Resources.
    static const std::string& ResourcesPath();
    // Files shipped beside the build and read as plain files: assets/StreamingAssets.
    static const std::string& StreamingAssetsPath();
    // Per-player writable folder: $XDG_DATA_HOME/wordgrove (or ~/.local/share/wordgrove).
    static const std::string& PersistentDataPath();

    static void SetResourcesPath(std::string path);
    static void SetStreamingAssetsPath(std::string path);
    static void SetPersistentDataPath(std::string path);

    // A relative path that stays inside its folder: not empty, no leading '/', no
    // backslash, no ".." segment. For paths that come from content or downloads.
    static bool IsSafeRelativePath(std::string_view path);
};

}  // namespace Engine
