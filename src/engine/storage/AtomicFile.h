#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Files replaced whole: the content goes to a temporary name, reaches the disk, and is then
// renamed over the target, so a reader finds the old file or the new one, never part of
// either, even after the process is killed or the power goes.
class AtomicFile {
public:
    // The temporary must lie in the target's folder. Nothing on success, else what failed
    // (the temporary is removed, the target left as it was).
    static std::optional<std::string> Write(const std::string& path, std::string_view content,
                                            const std::string& temporaryPath);
    // Writes the temporary only; Commit renames it into place. Between the two the caller may
    // record what is about to change.
    static std::optional<std::string> Stage(std::string_view content, const std::string& temporaryPath);
    static std::optional<std::string> Commit(const std::string& temporaryPath, const std::string& path);
    // Removes the file and makes the removal durable; a file already gone is not an error.
    static std::optional<std::string> Remove(const std::string& path);
};

}  // namespace Engine
