#include <gtest/gtest.h>

#include <stdexcept>

#include "json/Json.h"
#include "puzzle/Board.h"
#include "puzzle/ExtensionMethods.h"
#include "puzzle/LevelFile.h"

using namespace Game;
using namespace LumoPlugin::Data::Json;

namespace {

// 2 x 3, "Ice cream" found.
Board IceCreamBoard(char16_t firstOfSecondRow, Color capsule) {
    Board board;
    board.Init(2, 3);
    board.BoardCharacters = {{u'o', u'x', u'q'}, {firstOfSecondRow, u'c', u'e'}};
    board.UsedWords = {"ox", "Ice cream"};
    board.Places = {{"Ice cream", {1, 0}, {1, 2}}, {"ox", {0, 0}, {0, 1}}};
    board.FoundWords.Add("icecream");
    board.HighLights.emplace_back(Vector2Int{1, 0}, Vector2Int{1, 2}, capsule);
    return board;
}

}  // namespace

TEST(BoardJson, BoardFormKeepsKeyOrderAndWordForms) {
    Board board = IceCreamBoard(u'i', Color{1, 0, 0, 1});
    EXPECT_EQ(board.ToJson()->ToString(),
              R"({"row_size":2,"column_size":3,"used_words":["ox","Ice cream"],"found_words":["icecream"],)"
              R"("high_lights":[{"start_letter_position":[1,0],"end_letter_position":[1,2],"color":[1.0,0.0,0.0]}],)"
              R"("board_characters":[["o","x","q"],["i","c","e"]],)"
              R"("places":[{"word":"Ice cream","start_position":{"row":1,"col":0},"end_position":{"row":1,"col":2}},)"
              R"({"word":"ox","start_position":{"row":0,"col":0},"end_position":{"row":0,"col":1}}]})");
}

TEST(BoardJson, BoardFormReadsBackWhatItWrote) {
    // A cell outside Latin as well: cells are written as UTF-8 text.
    Board board = IceCreamBoard(u'\u732b', Color{0.5f, 0.25f, 1, 0.4f});
    Board back = Board::FromJson(*JObject::Parse(board.ToJson()->ToString()));
    EXPECT_EQ(back.ToJson()->ToString(), board.ToJson()->ToString());
    EXPECT_EQ(back.BoardCharacters, board.BoardCharacters);
    ASSERT_EQ(back.HighLights.size(), 1u);
    EXPECT_EQ(back.HighLights[0].Color.a, 1) << "alpha is not written; a kept capsule comes back opaque";
}

TEST(BoardJson, MalformedBoardFormsRaise) {
    const char* forms[] = {
        "{}",
        R"({"row_size":"2","column_size":1,"used_words":[],"found_words":[],"high_lights":[],"board_characters":[],"places":[]})",
        R"({"row_size":1,"column_size":1,"used_words":[3],"found_words":[],"high_lights":[],"board_characters":[],"places":[]})",
        R"({"row_size":1,"column_size":1,"used_words":[],"found_words":[],"high_lights":[{"color":[1,0,0]}],"board_characters":[],"places":[]})",
        R"({"row_size":1,"column_size":1,"used_words":[],"found_words":[],"high_lights":[],"board_characters":["a"],"places":[]})",
        R"({"row_size":1,"column_size":1,"used_words":[],"found_words":[],"high_lights":[],"board_characters":[],"places":[{"word":"a"}]})",
    };
    for (const char* form : forms) EXPECT_ANY_THROW(Board::FromJson(*JObject::Parse(form))) << form;
}

TEST(BoardJson, NewBoardHasEmptyProgress) {
    Board board;
    board.Init(1, 1);
    auto json = board.ToJson();
    EXPECT_EQ((*json)["found_words"]->ToString(), "[]");
    EXPECT_EQ((*json)["high_lights"]->ToString(), "[]");
    EXPECT_EQ((*json)["board_characters"]->ToString(), R"([[" "]])");
}

TEST(BoardJson, CollectionForms) {
    OrderedSet<std::string> set;
    set.Add("b");
    set.Add("a");
    set.Add("b");
    EXPECT_EQ(ExtensionMethods::ToJson(set)->ToString(), R"(["b","a"])");
    EXPECT_EQ(ExtensionMethods::ToJson(OrderedSet<std::string>{})->ToString(), "[]");
    EXPECT_EQ(ExtensionMethods::ToJson(Color{0.5f, 0.25f, 1, 0.3f})->ToString(), "[0.5,0.25,1.0]");
    EXPECT_EQ(ExtensionMethods::ToJson(Vector2Int{-3, 7})->ToString(), "[-3,7]");
}

namespace {

const char* LEVELS = R"({
  "1": {"characters": [["c", "a", "t"], ["ox", "x"]],
        "places": [{"word": "cat", "start_position": {"row": 0, "col": 0}, "end_position": {"row": 0, "col": 2}},
                   {"word": "o x", "start_position": {"row": 1, "col": 0}, "end_position": {"row": 1, "col": 1}}],
        "note": "ignored"},
  "2": {"characters": [["a"]]},
  "3": {"characters": [["a"], ["b"], ["c"]], "places": []},
  "4": {"characters": [["a", "b", "c", "d"]], "places": []},
  "5": {"characters": [["a", ""]], "places": []},
  "6": {"characters": ["abc"], "places": []},
  "7": {"characters": [], "places": [{"word": 5}]}
})";

}  // namespace

TEST(LevelFile, ReadsCellsAndPlacesInFileOrder) {
    Board board = LevelFile::ReadBoard(LEVELS, 1, 2, 3);
    EXPECT_EQ(board.RowSize, 2);
    EXPECT_EQ(board.ColumnSize, 3);
    // Only the first character of a cell counts; cells the file leaves out stay blank.
    EXPECT_EQ(board.BoardCharacters, (std::vector<std::vector<char16_t>>{{u'c', u'a', u't'}, {u'o', u'x', u' '}}));
    EXPECT_EQ(board.UsedWords, (std::vector<std::string>{"cat", "o x"}));
    EXPECT_EQ(board.Places, (std::vector<WordPlace>{{"cat", {0, 0}, {0, 2}}, {"o x", {1, 0}, {1, 1}}}));
    EXPECT_TRUE(board.FoundWords.Empty());
    EXPECT_TRUE(board.HighLights.empty());

    auto root = JObject::Parse(LEVELS);
    EXPECT_EQ(LevelFile::ReadBoard(*root, 1, 2, 3).Places, board.Places);
}

TEST(LevelFile, BadLevelsRaise) {
    struct Case { const char* name; int level, rows, cols; } typeErrors[] = {
        {"no such level", 9, 2, 3},
        {"no places", 2, 1, 1},
        {"row is not an array", 6, 1, 3},
        {"word is not a string", 7, 1, 1},
    };
    for (auto c : typeErrors) EXPECT_THROW(LevelFile::ReadBoard(LEVELS, c.level, c.rows, c.cols), JInvalidTypeException) << c.name;

    Case indexErrors[] = {
        {"more rows than the board", 3, 2, 1},
        {"more cells than the board", 4, 1, 3},
        {"empty cell", 5, 1, 2},
        {"rows on a board of no rows", 3, 0, 1},
    };
    for (auto c : indexErrors) EXPECT_THROW(LevelFile::ReadBoard(LEVELS, c.level, c.rows, c.cols), std::out_of_range) << c.name;

    EXPECT_THROW(LevelFile::ReadBoard("", 1, 1, 1), JInvalidTypeException);
    EXPECT_THROW(LevelFile::ReadBoard("[1]", 1, 1, 1), JInvalidTypeException);
    EXPECT_THROW(LevelFile::ReadBoard("{\"1\": {", 1, 1, 1), JsonException);
}
