#pragma once

#include <string>
#include <memory>

#include "puzzle/Position.h"

namespace LumoPlugin::Data::Json {
class JObject;
}

namespace Game {

// Where one hidden word lies: first and last letter, inclusive.
struct WordPlace {
    std::string Word;  // as written in its word list
    Position StartPosition;
    Position EndPosition;

    // {"word", "start_position", "end_position"}
    std::shared_ptr<LumoPlugin::Data::Json::JObject> ToJson() const;

    bool operator==(const WordPlace&) const = default;
};

}  // namespace Game
