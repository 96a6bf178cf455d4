#include "game/ThemeCounts.h"

#include "json/JObject.h"

namespace Game {

int32_t ThemeCounts::Get(const std::string& name) const {
    auto it = _index.find(name);
    return it == _index.end() ? 0 : _items[it->second].second;
}

void ThemeCounts::Set(const std::string& name, int32_t times) {
    auto [it, added] = _index.try_emplace(name, _items.size());
    if (added) _items.emplace_back(name, times);
    else _items[it->second].second = times;
}

int32_t ThemeCounts::Increment(const std::string& name) {
    int32_t times = Get(name) + 1;
    Set(name, times);
    return times;
}

void ThemeCounts::Clear() {
    _items.clear();
    _index.clear();
}

std::shared_ptr<LumoPlugin::Data::Json::JArray> ThemeCounts::ToJson() const {
    using namespace LumoPlugin::Data::Json;
    auto array = std::make_shared<JArray>();
    for (const auto& [name, times] : _items) {
        auto entry = std::make_shared<JObject>();
        entry->Add("name", name);
        entry->Add("times", times);
        array->Add(entry);
    }
    return array;
}

}  // namespace Game
