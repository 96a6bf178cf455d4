/*
 * Decides whether an asset name is a plain relative path, by a few whole-string checks followed by
 * a walk over its segments.
 */
#include "engine/assets/AssetSource.h"

namespace Engine {

bool IsPlainRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    if (path.find(':') != std::string::npos) return false;  // drive letters and URL schemes
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view segment(path.data() + start, end - start);
        // Whole segments are compared, so "a..b" passes while "a/../b" and "a//b" fail.
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace Engine
