#include "puzzle/ExtensionMethods.h"

#include "json/Json.h"

namespace Game {

using namespace LumoPlugin::Data::Json;

std::shared_ptr<JArray> ExtensionMethods::ToJson(const OrderedSet<std::string>& set) {
    auto array = std::make_shared<JArray>();
    for (const auto& item : set) array->Add(item);
    return array;
}

std::shared_ptr<JArray> ExtensionMethods::ToJson(const Color& color) {
    auto array = std::make_shared<JArray>();
    array->Add(color.r);
    array->Add(color.g);
    array->Add(color.b);
    return array;
}

std::shared_ptr<JArray> ExtensionMethods::ToJson(const Vector2Int& pair) {
    auto array = std::make_shared<JArray>();
    array->Add(pair.x);
    array->Add(pair.y);
    return array;
}

}  // namespace Game
