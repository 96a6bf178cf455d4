#include "puzzle/LevelFile.h"

#include <stdexcept>
#include <string>

#include "json/Json.h"
#include "puzzle/WordText.h"

namespace Game {

using namespace LumoPlugin::Data::Json;

namespace {

[[noreturn]] void IndexError(int32_t levelIndex, const std::string& what) {
    throw std::out_of_range("level " + std::to_string(levelIndex) + ": " + what);
}

Position ReadPosition(const JToken& position) {
    auto object = position.AsObject();
    return Position((*object)["row"]->AsInt(), (*object)["col"]->AsInt());
}

}  // namespace

Board LevelFile::ReadBoard(std::string_view levelFileText, int32_t levelIndex, int32_t rowSize, int32_t colSize) {
    std::shared_ptr<JToken> root = JToken::Parse(levelFileText);
    // An empty file reads as an absent root, so it fails with the same type error.
    if (!root) root = std::make_shared<JNone>();
    return ReadBoard(*root->AsObject(), levelIndex, rowSize, colSize);
}

Board LevelFile::ReadBoard(const JObject& levelFile, int32_t levelIndex, int32_t rowSize, int32_t colSize) {
    auto level = levelFile[std::to_string(levelIndex)]->AsObject();
    auto characters = (*level)["characters"]->AsArray();
    auto places = (*level)["places"]->AsArray();

    Board board;
    board.Init(rowSize, colSize);
    for (int r = 0; r < characters->Count(); ++r) {
        auto row = (*characters)[r]->AsArray();
        if (r >= static_cast<int>(board.BoardCharacters.size()))
            IndexError(levelIndex, "more than " + std::to_string(rowSize) + " rows");
        for (int c = 0; c < row->Count(); ++c) {
            std::u16string text = ToUtf16((*row)[c]->AsString());
            if (c >= static_cast<int>(board.BoardCharacters[r].size()))
                IndexError(levelIndex, "row " + std::to_string(r) + " has more than " + std::to_string(colSize) + " cells");
            if (text.empty()) IndexError(levelIndex, "empty cell at row " + std::to_string(r) + ", column " + std::to_string(c));
            board.BoardCharacters[r][c] = text[0];
        }
    }
    for (const auto& token : *places) {
        auto place = token->AsObject();
        WordPlace wordPlace{(*place)["word"]->AsString(), ReadPosition(*(*place)["start_position"]),
                            ReadPosition(*(*place)["end_position"])};
        board.UsedWords.push_back(wordPlace.Word);
        board.Places.push_back(std::move(wordPlace));
    }
    return board;
}

}  // namespace Game
