// Board generation from a hostile word list and shape: a board comes back whose every
// listed word lies on the board along its recorded place, or the generator refuses.
#include <exception>

#include "FuzzInput.h"
#include "puzzle/BoardCreator.h"
#include "puzzle/WordText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Shape shape(data, size);
    const int rows = shape.Take(16), cols = shape.Take(16), count = shape.Take(20);
    const int min = shape.Take(12), max = min + shape.Take(12);
    const int seed = shape.Take(256) - 128;
    Game::WordSource words = Game::WordSource::FromText(shape.Rest());
    Game::Board board;
    try {
        Game::Random random(seed);
        board = Game::BoardCreator::Ins().CreateBoard(words, {rows, cols, count, max, min}, random);
    } catch (const std::exception&) {
        return 0;
    }
    if (board.UsedWords.size() != board.Places.size()) Fuzz::Fail("used words and places differ in number");
    if (board.UsedWords.size() > static_cast<std::size_t>(count)) Fuzz::Fail("more words than asked for");
    for (const auto& place : board.Places) {
        const std::u16string letters = Game::ToUtf16(Game::StripWord(place.Word));
        const int dr = (place.EndPosition.row > place.StartPosition.row) - (place.EndPosition.row < place.StartPosition.row);
        const int dc = (place.EndPosition.col > place.StartPosition.col) - (place.EndPosition.col < place.StartPosition.col);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const int r = place.StartPosition.row + dr * static_cast<int>(i), c = place.StartPosition.col + dc * static_cast<int>(i);
            if (r < 0 || c < 0 || r >= rows || c >= cols) Fuzz::Fail("a place runs off the board", place.Word);
            if (board.BoardCharacters[r][c] != letters[i]) Fuzz::Fail("a placed word is not on the board", place.Word);
        }
    }
    return 0;
}
