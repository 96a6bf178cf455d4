#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "json/JArray.h"

namespace Game {

// A count per theme name, kept in the order themes were first counted: the
// progress record writes the entries in that order.
class ThemeCounts {
public:
    int32_t Get(const std::string& name) const;
    void Set(const std::string& name, int32_t times);
    // Adds one (the first time the count becomes 1) and returns the new count.
    int32_t Increment(const std::string& name);
    bool Contains(const std::string& name) const { return _index.count(name) != 0; }
    void Clear();

    const std::vector<std::pair<std::string, int32_t>>& Items() const { return _items; }

    // [{"name": ..., "times": ...}, ...] in entry order.
    std::shared_ptr<LumoPlugin::Data::Json::JArray> ToJson() const;

private:
    std::vector<std::pair<std::string, int32_t>> _items;
    std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace Game
