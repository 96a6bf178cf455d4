#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Difficulty.h"
#include "puzzle/Board.h"

namespace Game {

// The boards a player left unfinished, so that closing the game in the middle of a board
// loses neither the words found nor a hint paid for: each find and each hint bought is
// written to the store at once, and starting the same game again takes the board back.
// One entry per game (a level, or a theme at a difficulty), the most recent first, under one
// encrypted key; like StaticData it holds nothing in memory.
class BoardsInPlay {
public:
    static constexpr const char* KEY = "boards_in_play";
    // Past this the oldest go, those without a hint paid for first.
    static constexpr size_t MAX_BOARDS = 8;

    struct Entry {
        std::string game;
        Board board;
        bool hinted = false;  // a hint was bought and its word is not yet found
    };

    static std::string LevelGame(int32_t levelIndex);
    static std::string ThemeGame(const std::string& theme, Difficulty difficulty);

    // Every entry the store holds; what cannot be read is dropped with a log line (and the
    // stored text kept aside), what reads but cannot be played on as well.
    static std::vector<Entry> All();
    static std::optional<Entry> Find(const std::string& game);
    // Puts the entry first, in place of one for the same game.
    static void Put(Entry entry);
    static void Remove(const std::string& game);

private:
    static void Write(const std::vector<Entry>& entries);
};

}  // namespace Game
