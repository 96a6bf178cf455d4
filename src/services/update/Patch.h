#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace LumoPlugin::Data::Json {
class JObject;
}

namespace LumoPlugin::Update {

// One installed or offered patch file; its name is the key it is held under.
struct Patch {
    std::int32_t Version = 0;
    float Size = 0;  // in the server's unit; summed into TotalPatchSize
    std::string MD5;  // hexadecimal, any letter case; empty: the file is to be deleted

    Patch() = default;
    Patch(std::int32_t version, float size, std::string md5) : Version(version), Size(size), MD5(std::move(md5)) {}
    explicit Patch(const Data::Json::JObject& jobj);

    bool NeedDelete() const { return MD5.empty(); }
    // {"Version": int, "Size": single-precision number, "MD5": text}
    std::shared_ptr<Data::Json::JObject> ToJObject() const;

    bool operator==(const Patch&) const = default;
};

// Patches by name, in the order they were added; replacing one keeps its place.
class PatchMap {
public:
    using Entry = std::pair<std::string, Patch>;

    PatchMap() = default;
    PatchMap(std::initializer_list<Entry> entries);

    const Patch* Find(const std::string& name) const;
    // Adds the entry, or replaces the one of that name in place.
    void Set(const std::string& name, const Patch& patch);
    void Clear() {
        _entries.clear();
        _index.clear();
    }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }
    std::vector<std::string> Names() const;

    bool operator==(const PatchMap& other) const { return _entries == other._entries; }

private:
    std::vector<Entry> _entries;
    // An offer may list thousands of patches; lookups stay constant-time.
    std::unordered_map<std::string, std::size_t> _index;
};

// A map as a JSON object with one member per patch, in map order.
std::shared_ptr<Data::Json::JObject> DicToJObj(const PatchMap& map);
// Every member becomes a patch under its name; a member that is not an object reads as a deletion.
PatchMap CreateDicFromJObj(const Data::Json::JObject& obj);

}  // namespace LumoPlugin::Update
