// The level file of hand-made boards: any text gives a board of the asked size or an error.
#include <exception>

#include "FuzzInput.h"
#include "json/Json.h"
#include "puzzle/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Shape shape(data, size);
    const int level = shape.Take(4), rows = shape.Take(13), cols = shape.Take(13);
    Game::Board board;
    try {
        board = Game::LevelFile::ReadBoard(shape.Rest(), level, rows, cols);
    } catch (const std::exception&) {
        return 0;
    }
    if (board.BoardCharacters.size() != static_cast<std::size_t>(rows)) Fuzz::Fail("a board of another height");
    for (const auto& row : board.BoardCharacters)
        if (row.size() != static_cast<std::size_t>(cols)) Fuzz::Fail("a board row of another width");
    board.ToJson()->ToString();
    return 0;
}
