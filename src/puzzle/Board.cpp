#include "puzzle/Board.h"

namespace Game {

void Board::Init(int32_t rowSize, int32_t colSize) {
    RowSize = rowSize;
    ColumnSize = colSize;
    BoardCharacters.assign(rowSize > 0 ? rowSize : 0, std::vector<char16_t>(colSize > 0 ? colSize : 0, u' '));
    UsedWords.clear();
    HighLights.clear();
    FoundWords.Clear();
    Places.clear();
}

}  // namespace Game
