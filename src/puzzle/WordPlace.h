#pragma once

#include <string>

#include "puzzle/Position.h"

namespace Game {

// Where one hidden word lies: first and last letter, inclusive.
struct WordPlace {
    std::string Word;  // as written in its word list
    Position StartPosition;
    Position EndPosition;

    bool operator==(const WordPlace&) const = default;
};

}  // namespace Game
