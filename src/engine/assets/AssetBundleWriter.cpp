#include "engine/assets/AssetBundleWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Crc32.h"

namespace Engine {

namespace {
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    PutU32(out, static_cast<std::uint32_t>(v));
    PutU32(out, static_cast<std::uint32_t>(v >> 32));
}
}  // namespace

void AssetBundleWriter::Add(const std::string& name, std::vector<std::uint8_t> bytes) {
    if (!IsPlainRelativePath(name) || name.size() > AssetBundle::MAX_NAME_LENGTH)
        throw std::invalid_argument("bundle entry name \"" + name + "\" is not a plain relative path");
    if (std::find(_names.begin(), _names.end(), name) != _names.end())
        throw std::invalid_argument("bundle entry \"" + name + "\" added twice");
    if (_names.size() >= AssetBundle::MAX_ENTRIES) throw std::invalid_argument("too many bundle entries");
    _names.push_back(name);
    _data.push_back(std::move(bytes));
}

void AssetBundleWriter::Add(const std::string& name, const std::string& text) {
    Add(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void AssetBundleWriter::AddFile(const std::string& name, const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + filePath);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + filePath);
    Add(name, std::move(bytes));
}

std::vector<std::uint8_t> AssetBundleWriter::ToBytes() const {
    std::uint64_t indexSize = 0;
    for (const auto& name : _names) indexSize += 4 + name.size() + 20;

    std::vector<std::uint8_t> index;
    index.reserve(static_cast<std::size_t>(indexSize));
    std::uint64_t offset = AssetBundle::HEADER_SIZE + indexSize;
    for (std::size_t i = 0; i < _names.size(); ++i) {
        PutU32(index, static_cast<std::uint32_t>(_names[i].size()));
        index.insert(index.end(), _names[i].begin(), _names[i].end());
        PutU64(index, offset);
        PutU64(index, _data[i].size());
        PutU32(index, Crc32(_data[i].data(), _data[i].size()));
        offset += _data[i].size();
    }

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(offset));
    out.insert(out.end(), AssetBundle::MAGIC, AssetBundle::MAGIC + sizeof AssetBundle::MAGIC);
    PutU32(out, AssetBundle::VERSION);
    PutU32(out, static_cast<std::uint32_t>(_names.size()));
    PutU64(out, indexSize);
    PutU32(out, Crc32(index.data(), index.size()));
    PutU32(out, 0);  // reserved
    out.insert(out.end(), index.begin(), index.end());
    for (const auto& data : _data) out.insert(out.end(), data.begin(), data.end());
    return out;
}

void AssetBundleWriter::WriteToFile(const std::string& path) const {
    std::vector<std::uint8_t> bytes = ToBytes();
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + temp);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            throw std::runtime_error("cannot write " + temp);
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace Engine
