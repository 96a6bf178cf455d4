// The JSON forms of the board records; keys are written in this order.
#include "infra/json/Json.h"
#include "puzzle/Board.h"
#include "puzzle/ExtensionMethods.h"
#include "puzzle/WordText.h"

namespace Game {

using namespace LumoPlugin::Data::Json;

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

}  // namespace Game
