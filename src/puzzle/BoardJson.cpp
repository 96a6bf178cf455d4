// The JSON forms of the board records; keys are written in this order.
#include "json/Json.h"
#include "puzzle/Board.h"
#include "puzzle/ExtensionMethods.h"
#include "puzzle/WordText.h"

namespace Game {

using namespace LumoPlugin::Data::Json;

namespace {

Position ReadPosition(const JToken& token) {
    auto object = token.AsObject();
    return {(*object)["row"]->AsInt(), (*object)["col"]->AsInt()};
}

Vector2Int ReadPair(const JToken& token) {
    auto pair = token.AsArray();
    return {(*pair)[0]->AsInt(), (*pair)[1]->AsInt()};
}

Color ReadColor(const JToken& token) {
    auto rgb = token.AsArray();
    return {(*rgb)[0]->AsFloat(), (*rgb)[1]->AsFloat(), (*rgb)[2]->AsFloat(), 1};
}

}  // namespace

std::shared_ptr<JObject> Position::ToJson() const {
    auto json = std::make_shared<JObject>();
    json->Add("row", row);
    json->Add("col", col);
    return json;
}

std::shared_ptr<JObject> WordPlace::ToJson() const {
    auto json = std::make_shared<JObject>();
    json->Add("word", Word);
    json->Add("start_position", StartPosition.ToJson());
    json->Add("end_position", EndPosition.ToJson());
    return json;
}

std::shared_ptr<JObject> HighLight::ToJson() const {
    auto json = std::make_shared<JObject>();
    json->Add("start_letter_position", ExtensionMethods::ToJson(StartLetterPosition));
    json->Add("end_letter_position", ExtensionMethods::ToJson(EndLetterPosition));
    json->Add("color", ExtensionMethods::ToJson(Color));
    return json;
}

std::shared_ptr<JObject> Board::ToJson() const {
    auto json = std::make_shared<JObject>();
    json->Add("row_size", RowSize);
    json->Add("column_size", ColumnSize);
    json->Add("used_words", UsedWords);
    json->Add("found_words", ExtensionMethods::ToJson(FoundWords));
    json->Add("high_lights", JArray::From(HighLights));
    auto characters = std::make_shared<JArray>();
    for (const auto& row : BoardCharacters) {
        auto cells = std::make_shared<JArray>();
        for (char16_t cell : row) cells->Add(ToUtf8(cell));
        characters->Add(cells);
    }
    json->Add("board_characters", characters);
    json->Add("places", JArray::From(Places));
    return json;
}

Board Board::FromJson(const JObject& json) {
    Board board;
    board.RowSize = json["row_size"]->AsInt();
    board.ColumnSize = json["column_size"]->AsInt();
    for (const auto& word : *json["used_words"]->AsArray()) board.UsedWords.push_back(word->AsString());
    for (const auto& word : *json["found_words"]->AsArray()) board.FoundWords.Add(word->AsString());
    for (const auto& token : *json["high_lights"]->AsArray()) {
        auto record = token->AsObject();
        board.HighLights.emplace_back(ReadPair(*(*record)["start_letter_position"]),
                                      ReadPair(*(*record)["end_letter_position"]), ReadColor(*(*record)["color"]));
    }
    for (const auto& token : *json["board_characters"]->AsArray()) {
        auto& row = board.BoardCharacters.emplace_back();
        for (const auto& cell : *token->AsArray()) {
            std::u16string text = ToUtf16(cell->AsString());
            row.push_back(text.empty() ? u' ' : text[0]);
        }
    }
    for (const auto& token : *json["places"]->AsArray()) {
        auto place = token->AsObject();
        board.Places.push_back({(*place)["word"]->AsString(), ReadPosition(*(*place)["start_position"]),
                                ReadPosition(*(*place)["end_position"])});
    }
    return board;
}

}  // namespace Game
