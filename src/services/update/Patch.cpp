#include "services/update/Patch.h"

#include "json/JObject.h"

namespace LumoPlugin::Update {

using Data::Json::JObject;

Patch::Patch(const JObject& jobj)
    : Version(jobj["Version"]->OptInt(0)), Size(jobj["Size"]->OptFloat(0)), MD5(jobj["MD5"]->OptString()) {}

std::shared_ptr<JObject> Patch::ToJObject() const {
    auto obj = std::make_shared<JObject>();
    obj->Add("Version", Version);
    obj->Add("Size", Size);
    obj->Add("MD5", MD5);
    return obj;
}

PatchMap::PatchMap(std::initializer_list<Entry> entries) {
    for (const auto& [name, patch] : entries) Set(name, patch);
}

const Patch* PatchMap::Find(const std::string& name) const {
    auto it = _index.find(name);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
}

void PatchMap::Set(const std::string& name, const Patch& patch) {
    auto [it, added] = _index.try_emplace(name, _entries.size());
    if (added)
        _entries.emplace_back(name, patch);
    else
        _entries[it->second].second = patch;
}

std::vector<std::string> PatchMap::Names() const {
    std::vector<std::string> names;
    names.reserve(_entries.size());
    for (const auto& entry : _entries) names.push_back(entry.first);
    return names;
}

std::shared_ptr<JObject> DicToJObj(const PatchMap& map) {
    auto obj = std::make_shared<JObject>();
    obj->Reserve(map.size());
    for (const auto& [name, patch] : map) obj->Add(name, patch.ToJObject());
    return obj;
}

PatchMap CreateDicFromJObj(const JObject& obj) {
    PatchMap map;
    for (const auto& name : obj.Keys()) {
        auto member = obj[name]->OptObject();
        map.Set(name, member ? Patch(*member) : Patch());
    }
    return map;
}

}  // namespace LumoPlugin::Update
