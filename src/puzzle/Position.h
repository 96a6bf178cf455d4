#pragma once

#include <cstdint>
#include <memory>

namespace LumoPlugin::Data::Json {
class JObject;
}

namespace Game {

// A cell of a board: zero-based row and column.
struct Position {
    int32_t row = 0;
    int32_t col = 0;

    Position() = default;
    Position(int32_t row, int32_t col) : row(row), col(col) {}

    // {"row", "col"}
    std::shared_ptr<LumoPlugin::Data::Json::JObject> ToJson() const;

    bool operator==(const Position&) const = default;
};

}  // namespace Game
