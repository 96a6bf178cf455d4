/*
 * Reads a packed file of named entries, from disk or from memory, and hands out their bytes or the
 * assets loaded from them. Parse checks the header and index through a read callback, so both
 * sources share the same checks, and payloads are read and checksummed only when ReadFile asks for
 * them. The mutex guards the source, the asset cache and the unloaded flag; the entry list and
 * name map are filled at construction and read without it.
 */
#include "engine/assets/AssetBundle.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/assets/Crc32.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// Puts the number together from little-endian bytes, whatever the host's byte order or the
// pointer's alignment: 01 02 00 00 gives 513. The casts come before the shifts so that a high top
// byte does not shift into a sign bit.
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint64_t U64(const std::uint8_t* p) { return std::uint64_t(U32(p)) | std::uint64_t(U32(p + 4)) << 32; }

// Logs the reason and returns null, so that each failed check is a single return.
std::shared_ptr<AssetBundle> Fail(const std::string& label, const std::string& why) {
    Log::Error("AssetBundle: " + label + ": " + why);
    return nullptr;
}
}  // namespace

AssetBundle::AssetBundle(std::string label, std::vector<Entry> entries)
    : _label(std::move(label)), _entries(std::move(entries)) {
    // The map holds positions in _entries, so the entries must keep their order once this has run.
    for (std::size_t i = 0; i < _entries.size(); ++i) _byName.emplace(_entries[i].name, i);
}

// The header holds the magic at 0, the version at 8, the entry count at 12, the index size at 16
// and the index checksum at 24. The index follows at once; each entry in it is a 4-byte name
// length, the name, then offset, size and checksum in 8, 8 and 4 bytes. Any failure gives null and
// no partial bundle.
std::shared_ptr<AssetBundle> AssetBundle::Parse(
    const std::string& label, std::uint64_t fileSize,
    const std::function<bool(std::uint64_t, std::size_t, std::uint8_t*)>& read) {
    if (fileSize < HEADER_SIZE) return Fail(label, "too short for a bundle header");
    std::uint8_t header[HEADER_SIZE];
    if (!read(0, HEADER_SIZE, header)) return Fail(label, "cannot read the header");
    if (std::memcmp(header, MAGIC, sizeof MAGIC) != 0) return Fail(label, "not an asset bundle");
    std::uint32_t version = U32(header + 8);
    if (version != VERSION) return Fail(label, "unsupported version " + std::to_string(version));
    std::uint32_t count = U32(header + 12);
    std::uint64_t indexSize = U64(header + 16);
    std::uint32_t indexCrc = U32(header + 24);
    if (count > MAX_ENTRIES) return Fail(label, "too many entries");
    // Subtracting is sound because fileSize is at least HEADER_SIZE here; HEADER_SIZE + indexSize
    // could wrap for a huge indexSize and pass.
    if (indexSize > fileSize - HEADER_SIZE) return Fail(label, "index runs past the end of the file");
    // Each entry takes at least 25 bytes, which bounds the count by the index before anything is allocated.
    if (std::uint64_t(count) * 25 > indexSize) return Fail(label, "index too small for its entry count");

    std::vector<std::uint8_t> index(static_cast<std::size_t>(indexSize));
    if (!index.empty() && !read(HEADER_SIZE, index.size(), index.data())) return Fail(label, "cannot read the index");
    // Checked before any entry is decoded, so that a damaged index is reported as such and not as
    // some odd name or length.
    if (Crc32(index.data(), index.size()) != indexCrc) return Fail(label, "index checksum mismatch");

    const std::uint64_t dataStart = HEADER_SIZE + indexSize;
    std::vector<Entry> entries;
    entries.reserve(count);
    std::map<std::string, int> seen;
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // at never passes the end of the index, so this difference does not wrap.
        if (index.size() - at < 4) return Fail(label, "index truncated");
        std::uint32_t nameLength = U32(&index[at]);
        at += 4;
        if (nameLength == 0 || nameLength > MAX_NAME_LENGTH) return Fail(label, "bad entry name length");
        // The 20 bytes are the offset, size and checksum after the name; testing for them together
        // with the name covers all the reads below.
        if (index.size() - at < std::size_t(nameLength) + 20) return Fail(label, "index truncated");
        Entry entry;
        entry.name.assign(reinterpret_cast<const char*>(&index[at]), nameLength);
        at += nameLength;
        entry.offset = U64(&index[at]);
        entry.size = U64(&index[at + 8]);
        entry.crc = U32(&index[at + 16]);
        at += 20;
        if (!IsPlainRelativePath(entry.name)) return Fail(label, "entry name \"" + entry.name + "\" is not a plain relative path");
        // The name map would keep just the first of two equal names and leave the second out of
        // reach.
        if (!seen.emplace(entry.name, 0).second) return Fail(label, "entry \"" + entry.name + "\" appears twice");
        // Offsets count from the start of the file. The offset is tested first so that the
        // subtraction cannot wrap: in a 100-byte file, offset 90 with size 10 fits and size 11
        // does not.
        if (entry.offset < dataStart || entry.offset > fileSize || entry.size > fileSize - entry.offset)
            return Fail(label, "entry \"" + entry.name + "\" lies outside the file");
        entries.push_back(std::move(entry));
    }
    // Leftover bytes mean that the entry count and the index disagree.
    if (at != index.size()) return Fail(label, "index has trailing bytes");
    return std::make_shared<AssetBundle>(label, std::move(entries));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    std::error_code ec;
    std::uint64_t size = std::filesystem::file_size(path, ec);
    if (ec) return Fail(path, "cannot open: " + ec.message());
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(path, "cannot open");
    auto read = [&file](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
        return static_cast<bool>(file);
    };
    auto bundle = Parse(path, size, read);
    // The stream moves in only after Parse, whose callback refers to the local one. Its position
    // does not matter, as ReadRange seeks before each read.
    if (bundle) bundle->_file = std::move(file);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string label) {
    auto read = [&bytes](std::uint64_t offset, std::size_t count, std::uint8_t* out) {
        if (offset > bytes.size() || count > bytes.size() - offset) return false;
        if (count == 0) return true;  // an empty index has no buffer to copy into
        std::memcpy(out, bytes.data() + offset, count);
        return true;
    };
    auto bundle = Parse(label, bytes.size(), read);
    if (bundle) {
        // Moved only now, because the callback reads from the local vector while Parse runs.
        bundle->_memory = std::move(bytes);
        bundle->_fromMemory = true;
    }
    return bundle;
}

// The caller holds _mutex: the stream has one position, and two reads at once would move it under
// each other.
bool AssetBundle::ReadRange(std::uint64_t offset, std::size_t size, std::uint8_t* out) const {
    if (size == 0) return true;
    if (_fromMemory) {
        if (offset > _memory.size() || size > _memory.size() - offset) return false;
        std::memcpy(out, _memory.data() + offset, size);
        return true;
    }
    // A read that failed earlier leaves its error flags set, and they would make each later read
    // fail too.
    _file.clear();
    _file.seekg(static_cast<std::streamoff>(offset));
    _file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
    return static_cast<bool>(_file);
}

// An unloaded bundle or an unknown name gives nullopt without a log line; a failed allocation,
// read or checksum is logged as well. The lock is held throughout, so Unload cannot drop the
// source halfway through.
std::optional<std::vector<std::uint8_t>> AssetBundle::ReadFile(const std::string& path) const {
    std::lock_guard lock(_mutex);
    if (_unloaded) return std::nullopt;
    auto it = _byName.find(path);
    if (it == _byName.end()) return std::nullopt;
    const Entry& entry = _entries[it->second];
    std::vector<std::uint8_t> bytes;
    // The size comes from the index and is limited only by the file's own size, so it may be more
    // than memory can hold.
    try {
        bytes.resize(static_cast<std::size_t>(entry.size));
    } catch (const std::bad_alloc&) {
        Log::Error("AssetBundle: " + Describe(path) + " is too large to read");
        return std::nullopt;
    }
    if (!ReadRange(entry.offset, bytes.size(), bytes.data())) {
        Log::Error("AssetBundle: cannot read " + Describe(path));
        return std::nullopt;
    }
    if (Crc32(bytes.data(), bytes.size()) != entry.crc) {
        Log::Error("AssetBundle: " + Describe(path) + " is damaged (checksum mismatch)");
        return std::nullopt;
    }
    return bytes;
}

std::string AssetBundle::Describe(const std::string& path) const { return _label + ":" + path; }

// Assets are cached by type and name, so one entry can be held in several forms. The lock is
// released while the loader runs, because a loader that calls ReadFile on this bundle takes the
// same lock.
std::shared_ptr<void> AssetBundle::LoadAssetErased(std::type_index type, const std::string& name) {
    {
        std::lock_guard lock(_mutex);
        if (_unloaded) {
            Log::Error("AssetBundle: " + _label + " is unloaded; cannot load " + name);
            return nullptr;
        }
        auto it = _cache.find({type, name});
        if (it != _cache.end()) return it->second;
    }
    std::shared_ptr<void> asset = AssetLoaders::LoadErased(type, *this, name);
    // A failure is not cached, so the next request tries the loader again.
    if (!asset) return nullptr;
    std::lock_guard lock(_mutex);
    // If two threads loaded the same asset meanwhile, emplace keeps the first and both callers get
    // that one.
    return _cache.emplace(std::make_pair(type, name), asset).first->second;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(_entries.size());
    for (const Entry& entry : _entries) names.push_back(entry.name);
    return names;
}

bool AssetBundle::Contains(const std::string& name) const { return _byName.contains(name); }

// The pointer leads into the bundle's own list, so it must not outlive the bundle.
const AssetBundle::Entry* AssetBundle::Find(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : &_entries[it->second];
}

void AssetBundle::Unload(bool) {
    // Assets are shared: whoever holds one keeps it, whatever the flag says.
    std::lock_guard lock(_mutex);
    // The flag makes later reads and loads fail. The entries and names stay, so Contains, Find and
    // GetAllAssetNames still answer.
    _unloaded = true;
    _cache.clear();
    if (_file.is_open()) _file.close();
    _memory.clear();
    // clear alone keeps the buffer; this asks for the bundle's bytes to be given back.
    _memory.shrink_to_fit();
}

bool AssetBundle::IsUnloaded() const {
    std::lock_guard lock(_mutex);
    return _unloaded;
}

}  // namespace Engine
