#include "game/Catalogue.h"

#include <stdexcept>
#include <utility>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/RunRandom.h"
#include "json/Json.h"
#include "puzzle/BoardCreator.h"
#include "puzzle/LevelFile.h"
#include "services/resources/UResources.h"

namespace Game {

using namespace LumoPlugin::Data::Json;

namespace {

const char* const NOT_FOUND = "不存在";

std::shared_ptr<JObject> ParseConfig(const Engine::TextAsset* asset) {
    if (!asset) throw std::runtime_error("jsonConfig is not set");
    auto root = JToken::Parse(asset->text);
    if (!root) throw JInvalidTypeException("jsonConfig holds no JSON value");
    return root->AsObject();
}

}  // namespace

const std::vector<std::string>& Catalogue::DefaultThemeNames() {
    static const std::vector<std::string> names = {
        "FOOTBALL",     "ANIMAL",        "MOVIES",     "CHRISTMAS",       "IN_A_CAR",        "COLOR",
        "MILITARY",     "MUSIC",         "FESTIVAL",   "GAMES",           "AT_THE_BEACH",    "AT_THE_HOUSE",
        "AT_THE_STORE", "CARTOON",       "FITNESS",    "OLYMPICS",        "FOOD",            "FASHION",
        "BUILDINGS",    "COUNTRY",       "JOBS",       "AT_THE_ZOO",      "AMERICAN_CITIES", "EUROPEAN_CITIES",
        "HALLOWEEN",    "NEW_YEARS",     "LITERATURE", "COMPUTER",        "AT_THE_AIRPORT",  "IN_THE_JUNGLE",
        "PREHISTORIC",  "SCARY_MOVIES",
    };
    return names;
}

void Catalogue::UseDefaultContent() {
    if (Themes.empty()) {
        const auto& names = _themeNames.empty() ? DefaultThemeNames() : _themeNames;
        for (const auto& name : names) {
            auto theme = std::make_shared<Theme>();
            theme->Name = name;
            Themes.push_back(std::move(theme));
        }
    }
    for (auto& theme : Themes)
        if (!theme->WordText)
            theme->WordText = LumoPlugin::Update::UResources::Load<Engine::TextAsset>(THEME_WORDS_FOLDER + theme->Name);
    if (!jsonConfig) jsonConfig = LumoPlugin::Update::UResources::Load<Engine::TextAsset>(DEFAULT_JSON_CONFIG);
    if (!levelsConfig) levelsConfig = LumoPlugin::Update::UResources::Load<Engine::TextAsset>(DEFAULT_LEVELS_CONFIG);
}

void Catalogue::LoadCatalogue() {
    UseDefaultContent();
    InitThemes();
    InitSections();
}

void Catalogue::InitThemes() {
    ThemesMap.clear();
    for (auto& theme : Themes) {
        if (!theme->WordText) throw std::runtime_error(THEME_WORDS_FOLDER + theme->Name + NOT_FOUND);
        theme->words = WordSource::FromText(theme->WordText->text);
        ThemesMap[theme->Name] = theme;
    }

    auto rows = (*(*ParseConfig(jsonConfig.get()))["themes"])["Values"]->AsArray();
    for (const auto& row : rows->Items()) {
        std::string name = row->IsArray() && row->Count() > 0 ? (*row)[0]->OptString(row->ToString()) : row->ToString();
        try {
            auto cells = row->AsArray();
            auto found = ThemesMap.find((*cells)[0]->AsString());
            if (found == ThemesMap.end()) throw std::out_of_range(name);
            std::shared_ptr<Theme> theme = found->second;
            theme->UnlockCost = (*cells)[1]->AsInt();
            auto type = ParseThemeType((*cells)[2]->AsString());
            if (!type) throw std::invalid_argument(name);
            theme->Type = *type;
            std::erase(Themes, theme);
            Themes.push_back(theme);
        } catch (const std::exception&) {
            throw std::runtime_error(name + NOT_FOUND);
        }
    }
}

void Catalogue::InitSections() {
    _sections.clear();
    LevelsMap.clear();
    _maxLevel = nullptr;

    auto levels = (*ParseConfig(jsonConfig.get()))["levels"]->AsObject();
    (*levels)["Columes"]->AsArray();
    auto rows = (*levels)["Values"]->AsArray();

    // Chapters and their levels in first-appearance order.
    std::vector<std::pair<int32_t, std::vector<std::shared_ptr<JArray>>>> chapters;
    std::map<int32_t, size_t> chapterAt;
    for (const auto& token : rows->Items()) {
        auto row = token->AsArray();
        int32_t chapter = (*row)[1]->AsInt();
        auto [it, added] = chapterAt.try_emplace(chapter, chapters.size());
        if (added) chapters.emplace_back(chapter, std::vector<std::shared_ptr<JArray>>{});
        chapters[it->second].second.push_back(row);
    }
    if (chapters.empty()) throw std::runtime_error("the level configuration has no level rows");

    Level* previous = nullptr;
    for (auto& [chapter, chapterRows] : chapters) {
        auto section = std::make_shared<Section>();
        section->SectionIndex = chapter;
        section->StartLevelIndex = (*chapterRows.front())[0]->AsInt();
        section->Reward = (*chapterRows.front())[7]->AsInt();
        section->LevelSize = static_cast<int32_t>(chapterRows.size());
        for (const auto& row : chapterRows) {
            auto level = std::make_shared<Level>();
            if (previous) previous->NextLevel = level.get();
            level->LevelIndex = (*row)[0]->AsInt();
            level->Theme = (*row)[9]->AsString();
            if (!ThemesMap.count(level->Theme)) throw std::runtime_error(level->Theme + NOT_FOUND);
            level->Seed = (*row)[8]->AsInt();
            level->PlayAd = (*row)[10]->AsBool();
            level->IsConfig = (*row)[11]->AsBool();
            level->RowSize = (*row)[2]->AsInt();
            level->ColSize = (*row)[3]->AsInt();
            level->WordSize = (*row)[4]->AsInt();
            level->WordLengthMin = (*row)[5]->AsInt();
            level->WordLengthMax = (*row)[6]->AsInt();
            level->OwnSection = section.get();
            if (!LevelsMap.emplace(level->LevelIndex, level).second)
                throw std::runtime_error("level " + std::to_string(level->LevelIndex) + " is listed twice");
            section->Levels[level->LevelIndex] = level.get();
            previous = level.get();
        }
        _sections[chapter] = section;
    }

    auto end = std::make_shared<Level>();
    end->LevelIndex = previous->LevelIndex + 1;
    previous->NextLevel = end.get();
    if (!LevelsMap.emplace(end->LevelIndex, end).second)
        throw std::runtime_error("level " + std::to_string(end->LevelIndex) + " is listed twice");
    _maxLevel = end.get();
    MaxLevelIndex = end->LevelIndex;
}

Board Catalogue::GetBoardByLevel(const Level& level) {
    auto found = ThemesMap.find(level.Theme);
    if (found == ThemesMap.end()) throw std::runtime_error("该主题不存在: " + level.Theme);
    if (level.IsConfig) {
        if (!_levelFile) {
            if (!levelsConfig) throw std::runtime_error("levelsConfig is not set");
            auto root = JToken::Parse(levelsConfig->text);
            if (!root) throw JInvalidTypeException("levelsConfig holds no JSON value");
            _levelFile = root->AsObject();
        }
        return LevelFile::ReadBoard(*_levelFile, level.LevelIndex, level.RowSize, level.ColSize);
    }
    Random random(level.Seed);
    BoardCreateConfig config{level.RowSize, level.ColSize, level.WordSize, level.WordLengthMax, level.WordLengthMin};
    return BoardCreator::Ins().CreateBoard(found->second->words, config, random);
}

Board Catalogue::GetBoardByTheme(const Theme& theme, Difficulty difficulty) const {
    BoardCreateConfig config;
    switch (difficulty) {
        case Difficulty::Easy: config = {6, 6, 6, 6, 3}; break;
        case Difficulty::Medium: config = {9, 9, 9, 9, 3}; break;
        case Difficulty::Hard: config = {11, 11, 12, 10, 3}; break;
    }
    Random random(Engine::RunRandom::NextSeed());
    return BoardCreator::Ins().CreateBoard(theme.words, config, random);
}

Board Catalogue::DemoBoard() {
    static const char16_t* const ROWS[] = {u"bongo", u"sdtar", u"liany", u"uhxox", u"gpnst", u"kayia", u"eelbc"};
    Board board;
    board.Init(7, 5);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) board.BoardCharacters[r][c] = ROWS[r][c];
    board.UsedWords = {"aphid", "bison", "bongo", "cat", "eel", "lynx", "oryx", "rat", "slug", "toad", "yak"};
    board.HighLights.push_back(
        HighLight(Vector2Int{0, 0}, Vector2Int{0, 4}, Color{0.2745896f, 0.8285673f, 0.7895368f, 1.0f}));
    return board;
}

Level* Catalogue::LevelForIndex(int32_t index) const {
    if (LevelsMap.empty()) return nullptr;
    auto it = LevelsMap.find(index);
    if (it != LevelsMap.end()) return it->second.get();
    // Content changed under the save: resume at the nearest level below.
    it = LevelsMap.upper_bound(index);
    if (it != LevelsMap.begin()) --it;
    Engine::Log::Warning("[GameController] stored level " + std::to_string(index) + " does not exist; resuming at " +
                         std::to_string(it->second->LevelIndex));
    return it->second.get();
}

}  // namespace Game
