#include <gtest/gtest.h>

#include "puzzle/Board.h"

using namespace Game;

TEST(Board, InitMakesBlankRowsAndEmptiesEverything) {
    struct Case { int rows, cols; size_t rowCount, rowLength; } cases[] = {
        {3, 4, 3, 4}, {0, 5, 0, 0}, {-2, 5, 0, 0}, {2, 0, 2, 0}, {1, 1, 1, 1}};
    for (auto c : cases) {
        Board board;
        board.UsedWords = {"old"};
        board.FoundWords.Add("old");
        board.HighLights.push_back({});
        board.Places.push_back({"old", {0, 0}, {0, 2}});
        board.Init(c.rows, c.cols);
        EXPECT_EQ(board.RowSize, c.rows);
        EXPECT_EQ(board.ColumnSize, c.cols);
        ASSERT_EQ(board.BoardCharacters.size(), c.rowCount);
        for (const auto& row : board.BoardCharacters) EXPECT_EQ(row, std::vector<char16_t>(c.rowLength, u' '));
        EXPECT_TRUE(board.UsedWords.empty());
        EXPECT_TRUE(board.FoundWords.Empty());
        EXPECT_TRUE(board.HighLights.empty());
        EXPECT_TRUE(board.Places.empty());
    }
}

TEST(Board, FoundWordsKeepFindOrderAndIgnoreRepeats) {
    Board board;
    board.Init(2, 2);
    board.UsedWords = {"Ice cream", "ox"};
    EXPECT_FALSE(board.IsComplete());
    EXPECT_TRUE(board.FoundWords.Add("ox"));
    EXPECT_TRUE(board.FoundWords.Add("icecream"));
    EXPECT_FALSE(board.FoundWords.Add("ox"));
    EXPECT_EQ(board.FoundWords.Items(), (std::vector<std::string>{"ox", "icecream"}));
    EXPECT_TRUE(board.IsComplete());
}
