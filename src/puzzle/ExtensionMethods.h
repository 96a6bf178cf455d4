#pragma once

#include <memory>
#include <string>

#include "json/JArray.h"
#include "puzzle/Color.h"
#include "puzzle/OrderedSet.h"
#include "puzzle/Vector2Int.h"

namespace Game {

// JSON forms of the small values that records and the progress record are made of.
class ExtensionMethods {
public:
    // The strings in set order.
    static std::shared_ptr<LumoPlugin::Data::Json::JArray> ToJson(const OrderedSet<std::string>& set);
    // [r, g, b] as floats; alpha is not written.
    static std::shared_ptr<LumoPlugin::Data::Json::JArray> ToJson(const Color& color);
    // [x, y]
    static std::shared_ptr<LumoPlugin::Data::Json::JArray> ToJson(const Vector2Int& pair);
};

}  // namespace Game
