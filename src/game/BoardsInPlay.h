#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Difficulty.h"
#include "puzzle/Board.h"

namespace Game {

// The boards a player left unfinished, so that closing the game in the middle of a board
// loses neither the words found nor a hint paid for: each change is written to the store at
// once, and starting the same game again takes the board back. One entry per game (a level, or
// a theme at a difficulty), the most recent first, under one encrypted key. The store is read
// on first use and the entries held from then on; each write re-encodes only the entry it changes.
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

    // Every entry kept; what the store holds that cannot be read is dropped with a log line (and
    // the stored text kept aside), what reads but cannot be played on as well.
    const std::vector<Entry>& All();
    // Null when the game has no board kept.
    const Entry* Find(const std::string& game);
    // Puts the entry first, in place of one for the same game.
    void Put(Entry entry);
    void Remove(const std::string& game);

    // A game started again: its board with what was kept of it. `hinted` says that a hint paid
    // for then is still to show (its word is not found).
    struct Resumed {
        std::shared_ptr<Board> board;
        bool hinted = false;
    };
    // The level's board with the finds and the hint kept; a kept board that no longer fits the
    // level (a content update changed it) is dropped, and the level starts afresh.
    Resumed ResumeLevel(int32_t levelIndex, Board fresh);
    // The theme board kept, or no board.
    Resumed ResumeTheme(const std::string& theme, Difficulty difficulty);

private:
    void Read();
    void Write();

    std::vector<Entry> _entries;
    std::vector<std::string> _json;  // each entry as stored, in step with _entries
    bool _read = false;
};

}  // namespace Game
