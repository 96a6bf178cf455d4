/*
 * Serves asset files from a folder on disk, reading each file whole on every call and reporting
 * failure as an empty optional.
 */
#include "engine/assets/DirectorySource.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace Engine {

std::optional<std::vector<std::uint8_t>> DirectorySource::ReadFile(const std::string& path) const {
    if (!IsPlainRelativePath(path)) return std::nullopt;
    std::filesystem::path full = std::filesystem::path(_root) / path;
    std::error_code ec;
    // Rules out folders, which can otherwise be opened as a stream on Linux. The error_code form
    // reports a failure as false instead of throwing.
    if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    auto size = std::filesystem::file_size(full, ec);
    // The size is only a hint to save reallocations; the read itself runs to the end of the file.
    if (!ec) bytes.reserve(size);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::string DirectorySource::Describe(const std::string& path) const {
    return (std::filesystem::path(_root) / path).string();
}

}  // namespace Engine
