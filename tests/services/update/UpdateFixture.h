#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "services/ServicesFixture.h"
#include "services/resources/ResManager.h"

namespace UpdateTest {

// A services world with the shipped DES key, so the patch index can be written and read.
class UpdateFixture : public ServicesFixture {
protected:
    void SetUp() override {
        std::string shipped = Engine::Paths::ResourcesPath();
        ServicesFixture::SetUp();
        std::filesystem::copy_file(shipped + "/DESKey.json", resources.Path() + "/DESKey.json",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::string DownloadDir() const { return data.Path() + LumoPlugin::Update::ResManager::DOWNLOAD_DIR_NAME; }
    void WriteDownloaded(const std::string& name, const std::string& content) const {
        std::filesystem::create_directories(DownloadDir());
        std::ofstream(DownloadDir() + name, std::ios::binary) << content;
    }
    std::string ReadDownloaded(const std::string& name) const {
        std::ifstream in(DownloadDir() + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every plain file in the download folder, dot-files included, with its content.
    std::map<std::string, std::string> Folder() const {
        std::map<std::string, std::string> files;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(DownloadDir(), ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) files[it->path().filename().string()] = ReadDownloaded(it->path().filename().string());
        return files;
    }
};

}  // namespace UpdateTest
