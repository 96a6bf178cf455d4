/*
 * Collects named byte blocks and lays them out as one bundle: a 32-byte header, an index, then the
 * data in the order it was added. The text overload of Add and AddFile both end in the byte
 * overload, which does the checks and grows two parallel lists. ToBytes turns those lists into the
 * file image without changing them, and WriteToFile puts that image on disk through a temporary
 * file. Failures are thrown, not logged.
 */
#include "engine/assets/AssetBundleWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Crc32.h"

namespace Engine {

namespace {
// Low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The low half goes first, which keeps all eight bytes little-endian.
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
    // The checks come before this, so a refused entry leaves both lists untouched. _names[i] and
    // _data[i] must keep the same index, since ToBytes pairs them by it.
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
    // Each entry takes 4 bytes of name length, the name, then 20 bytes for offset (8), size (8)
    // and CRC (4).
    for (const auto& name : _names) indexSize += 4 + name.size() + 20;

    std::vector<std::uint8_t> index;
    index.reserve(static_cast<std::size_t>(indexSize));
    // Offsets count from the start of the file, so the index size must be known before the first
    // entry is written. One entry "a.txt" of 3 bytes gives an index of 29 bytes, data at 61 and a
    // file of 64.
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
    // Covers the index alone; the data of each entry has its own CRC inside the index.
    PutU32(out, Crc32(index.data(), index.size()));
    PutU32(out, 0);  // reserved
    out.insert(out.end(), index.begin(), index.end());
    for (const auto& data : _data) out.insert(out.end(), data.begin(), data.end());
    return out;
}

void AssetBundleWriter::WriteToFile(const std::string& path) const {
    namespace fs = std::filesystem;
    // Renaming over a device, a FIFO, a folder or a link would replace it with the bundle.
    std::error_code ec;
    fs::file_status target = fs::symlink_status(path, ec);
    if (fs::exists(target) && !fs::is_regular_file(target))
        throw std::runtime_error(path + " exists and is not a regular file");

    std::vector<std::uint8_t> bytes = ToBytes();
    fs::path parent = fs::path(path).parent_path();
    // A fresh name of our own beside the target (O_EXCL), never an existing file.
    std::string temp = ((parent.empty() ? fs::path(".") : parent) / ("." + fs::path(path).filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0) throw std::runtime_error("cannot write beside " + path + ": " + std::strerror(errno));
    bool written = true;
    // A write may take only part of the buffer, so `at` moves by what was taken; an interrupted
    // call is repeated from the same place.
    for (std::size_t at = 0; written && at < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) at += static_cast<std::size_t>(n);
    }
    // Saved before close, which may change errno.
    std::string why = written ? "" : std::strerror(errno);
    if (::close(fd) != 0 && written) {
        written = false;
        why = std::strerror(errno);
    }
    if (written) {
        // mkstemp makes the file accessible to its owner only, so the mode is widened here, before
        // the rename puts the file under its final name.
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, ec);
        fs::rename(temp, path, ec);
        if (ec) {
            written = false;
            why = ec.message();
        }
    }
    if (!written) {
        fs::remove(temp, ec);
        throw std::runtime_error("cannot write " + path + ": " + why);
    }
}

}  // namespace Engine
