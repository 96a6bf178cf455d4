#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace TestSupport {

// A fresh folder under the system temp dir, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wg-test-XXXXXX").string();
        _path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return _path; }
    std::string operator/(const std::string& name) const { return (std::filesystem::path(_path) / name).string(); }

    void Write(const std::string& name, const std::string& content) const {
        std::filesystem::path file = std::filesystem::path(_path) / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    std::string _path;
};

}  // namespace TestSupport
