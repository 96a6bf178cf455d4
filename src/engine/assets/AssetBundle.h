#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/AssetSource.h"

namespace Engine {

// A single file of named assets (format in docs/asset-bundle.md). Assets load
// through the same loaders as Resources, and their siblings come from the bundle.
class AssetBundle : public AssetSource {
public:
    static constexpr char MAGIC[8] = {'W', 'G', 'B', 'U', 'N', 'D', 'L', 'E'};
    static constexpr std::uint32_t VERSION = 1;
    static constexpr std::size_t HEADER_SIZE = 32;
    static constexpr std::uint32_t MAX_ENTRIES = 1u << 20;
    static constexpr std::uint32_t MAX_NAME_LENGTH = 1024;

    struct Entry {
        std::string name;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
    };

    // Null, with the reason logged, when the file is missing, truncated or malformed.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes, std::string label = "memory");

    // `name` without extension resolves through T's loader ("UI/Hall" finds "UI/Hall.json").
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name) {
        return std::static_pointer_cast<T>(LoadAssetErased(typeid(T), name));
    }
    std::shared_ptr<void> LoadAssetErased(std::type_index type, const std::string& name);

    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& name) const;
    const Entry* Find(const std::string& name) const;
    // Closes the file and drops the bundle's cache; assets already handed out stay alive.
    void Unload(bool unloadAllLoadedObjects = false);
    bool IsUnloaded() const;
    const std::string& Label() const { return _label; }

    // Bytes of an entry, checked against its CRC. Empty when absent, unreadable or damaged.
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) const override;
    std::string Describe(const std::string& path) const override;

    AssetBundle(std::string label, std::vector<Entry> entries);

private:
    static std::shared_ptr<AssetBundle> Parse(const std::string& label, std::uint64_t fileSize,
                                              const std::function<bool(std::uint64_t, std::size_t, std::uint8_t*)>& read);
    bool ReadRange(std::uint64_t offset, std::size_t size, std::uint8_t* out) const;

    std::string _label;
    std::vector<Entry> _entries;
    std::map<std::string, std::size_t> _byName;
    mutable std::mutex _mutex;
    mutable std::ifstream _file;
    std::vector<std::uint8_t> _memory;
    bool _fromMemory = false;
    bool _unloaded = false;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> _cache;
};

}  // namespace Engine
