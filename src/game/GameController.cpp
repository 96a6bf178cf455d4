#include "game/GameController.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/templates/Fields.h"
#include "engine/time/Time.h"
#include "game/BoardsInPlay.h"
#include "game/DateTimeText.h"
#include "game/GameServices.h"
#include "game/StaticData.h"
#include "json/Json.h"
#include "infra/localization/LString.h"
#include "infra/localization/LocalizedUtil.h"
#include "infra/security/PrefsAES.h"
#include "puzzle/BoardCreator.h"
#include "puzzle/ExtensionMethods.h"
#include "puzzle/LevelFile.h"
#include "services/resources/UResources.h"

namespace Game {

using namespace LumoPlugin::Data::Json;
using LumoPlugin::Security::PrefsAES;

namespace {

GameController* g_instance = nullptr;

const char* const NO_MODE_ERROR = "开始游戏了但是没有选择模式，逻辑有错";
const char* const NOT_FOUND = "不存在";

class Stopwatch {
public:
    int64_t Milliseconds() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _start)
            .count();
    }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

std::string Ms(const Stopwatch& watch) { return std::to_string(watch.Milliseconds()) + "ms"; }

std::shared_ptr<JObject> ParseConfig(const Engine::TextAsset* asset) {
    if (!asset) throw std::runtime_error("jsonConfig is not set");
    auto root = JToken::Parse(asset->text);
    if (!root) throw JInvalidTypeException("jsonConfig holds no JSON value");
    return root->AsObject();
}

// Reads the stored record leniently: anything of the wrong shape is dropped with a line.
class RecordReader {
public:
    explicit RecordReader(std::shared_ptr<JObject> record) : _record(std::move(record)) {}

    std::shared_ptr<JToken> Present(const char* key) const {
        auto token = (*_record)[key];
        return token && token->IsValid() ? token : nullptr;
    }

    int64_t Long(const char* key, int64_t def) const {
        auto token = Present(key);
        if (!token) return def;
        if (auto value = token->GetLong()) return *value;
        Drop(key, token->ToString());
        return def;
    }

    bool Bool(const char* key, bool def) const {
        auto token = Present(key);
        if (!token) return def;
        if (auto value = token->GetBool()) return *value;
        Drop(key, token->ToString());
        return def;
    }

    std::shared_ptr<JArray> Array(const char* key) const {
        auto token = Present(key);
        if (!token) return std::make_shared<JArray>();
        if (auto array = token->GetArray()) return array;
        Drop(key, token->ToString());
        return std::make_shared<JArray>();
    }

    void Drop(const std::string& what, const std::string& value) const {
        Engine::Log::Warning("[GameController] dropped " + what + " from the stored record: " + value);
        ++_dropped;
    }
    int Dropped() const { return _dropped; }

private:
    std::shared_ptr<JObject> _record;
    mutable int _dropped = 0;
};

}  // namespace

const std::vector<std::string>& GameController::DefaultThemeNames() {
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

GameController* GameController::Ins() { return g_instance; }

GameController::GameController() { g_instance = this; }

GameController::~GameController() {
    if (g_instance == this) g_instance = nullptr;
    if (_pauseListener) Engine::Device::RemoveListener(_pauseListener);
}

void GameController::Bind(Engine::Fields& f) {
    f("tipCoast", tipCoast);
    f("easyReward", easyReward);
    f("mediumReward", mediumReward);
    f("hardReward", hardReward);
    f("levelMultiple", levelMultiple);
    f("themeMultiple", themeMultiple);
    f("Themes", _themeNames);
    f("jsonConfig", jsonConfig);
    f("levelsConfig", levelsConfig);
}

void GameController::Awake() {
    _pauseListener = Engine::Device::AddPauseListener([this](bool paused) {
        if (paused) SaveQuietly();
    });
    try {
        StartUp();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GameController] start-up stopped: ") + e.what());
    }
}

void GameController::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
    SaveQuietly();
}

void GameController::SaveQuietly() {
    try {
        Save();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GameController] cannot save the record: ") + e.what());
    }
}

void GameController::UseDefaultContent() {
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

void GameController::StartUp() {
    Stopwatch total;
    UseDefaultContent();
    Stopwatch step;
    InitThemes();
    Engine::Log::Info("加载主题花费：" + Ms(step));
    step = Stopwatch();
    InitSections();
    Engine::Log::Info("加载关卡花费： " + Ms(step));
    step = Stopwatch();
    StaticData::CheckStored();
    Load();
    Engine::Log::Info("加载存档数据花费： " + Ms(step));
    Engine::Log::Info("总花费: " + Ms(total));
    _started = true;
}

void GameController::LoadCatalogue() {
    UseDefaultContent();
    InitThemes();
    InitSections();
}

// ---- catalogue

void GameController::InitThemes() {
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

void GameController::InitSections() {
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

Board GameController::GetBoardByLevel(const Level& level) {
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

Board GameController::GetBoardByTheme(const Theme& theme, Difficulty difficulty) const {
    BoardCreateConfig config;
    switch (difficulty) {
        case Difficulty::Easy: config = {6, 6, 6, 6, 3}; break;
        case Difficulty::Medium: config = {9, 9, 9, 9, 3}; break;
        case Difficulty::Hard: config = {11, 11, 12, 10, 3}; break;
    }
    Random random;
    return BoardCreator::Ins().CreateBoard(theme.words, config, random);
}

void GameController::MockBoard() {
    static const char16_t* const ROWS[] = {u"bongo", u"sdtar", u"liany", u"uhxox", u"gpnst", u"kayia", u"eelbc"};
    auto board = std::make_shared<Board>();
    board->Init(7, 5);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) board->BoardCharacters[r][c] = ROWS[r][c];
    board->UsedWords = {"aphid", "bison", "bongo", "cat", "eel", "lynx", "oryx", "rat", "slug", "toad", "yak"};
    board->HighLights.push_back(
        HighLight(Vector2Int{0, 0}, Vector2Int{0, 4}, Color{0.2745896f, 0.8285673f, 0.7895368f, 1.0f}));
    CurrentBoard = std::move(board);
}

// ---- record

Level* GameController::LevelForIndex(int32_t index) const {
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

void GameController::Load() {
    std::string text;
    try {
        text = PrefsAES::GetString(GAME_DATA_KEY, "");
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GameController] cannot read the stored record: ") + e.what());
    }
    // Whatever cannot be read is kept aside before the next Save writes a record over it.
    std::string unreadable;
    std::shared_ptr<JObject> record;
    try {
        auto root = JToken::Parse(text);
        if (root) record = root->GetObject();
        if (root && !record) unreadable = "a record that is not an object";
        if (!root && PrefsAES::HasKey(GAME_DATA_KEY)) unreadable = "an empty record";
    } catch (const JsonException& e) {
        unreadable = std::string("a record that is not valid JSON (") + e.what() + ")";
    }
    if (!unreadable.empty()) {
        Engine::Log::Warning("[GameController] dropped " + unreadable + " from the stored record: " + text);
        PrefsAES::KeepAside(GAME_DATA_KEY, unreadable);
    }
    if (!record) record = std::make_shared<JObject>();
    RecordReader read(record);

    int64_t level = read.Long("current_level", 1);
    CurrentLevel = LevelForIndex(static_cast<int32_t>(std::clamp<int64_t>(level, INT32_MIN, INT32_MAX)));

    int64_t fontSize = read.Long("current_font_size", 1);
    if (fontSize < 0 || fontSize > 2) {
        read.Drop("current_font_size", std::to_string(fontSize));
        fontSize = 1;
    }
    CurrentFontSize = static_cast<FontSize>(fontSize);
    PlayTimes = read.Long("play_times", 0);
    IsRate = read.Bool("is_rate", false);
    IsNewUser = read.Bool("is_new_user", true);

    LastShowMainUpdateTime = Engine::Clock::MinValue();
    if (auto token = read.Present("last_show_main_update_time")) {
        auto parsed = token->IsString() ? DateTimeText::Parse(token->AsString()) : std::nullopt;
        if (parsed) LastShowMainUpdateTime = *parsed;
        else read.Drop("last_show_main_update_time", token->ToString());
    }

    auto readThemes = [&](const char* key, OrderedSet<std::string>& set) {
        set.Clear();
        auto names = read.Array(key);
        for (const auto& name : names->Items()) {
            if (name->IsString() && ThemesMap.count(name->AsString())) set.Add(name->AsString());
            else read.Drop(std::string("a theme of ") + key, name->ToString());
        }
    };
    readThemes("unlock_themes", UnlockThemesSet);
    readThemes("current_unlock_themes", CutUnLockedThemes);
    for (const auto& theme : Themes)
        if (theme->UnlockCost == 0) UnlockThemesSet.Add(theme->Name);
    readThemes("played_themes", _playedThemesSet);

    auto readCounts = [&](const char* key, ThemeCounts& counts) {
        counts.Clear();
        auto entries = read.Array(key);
        for (const auto& entry : entries->Items()) {
            auto object = entry->GetObject();
            auto name = object ? (*object)["name"]->GetString() : std::nullopt;
            auto times = object ? (*object)["times"]->GetInt() : std::nullopt;
            if (name && times && ThemesMap.count(*name)) counts.Set(*name, *times);
            else read.Drop(std::string("an entry of ") + key, entry->ToString());
        }
    };
    readCounts("ad_times", _unlockAdTimesMap);
    readCounts("played_times", _playedTimesMap);
    if (read.Dropped() > 0) PrefsAES::KeepAside(GAME_DATA_KEY, std::to_string(read.Dropped()) + " field(s) dropped");
    _loaded = true;
}

void GameController::Save() {
    // Before a record was loaded the fields hold defaults; writing them would wipe the player's save.
    if (!_loaded) return;
    auto record = std::make_shared<JObject>();
    record->Add("current_level", CurrentLevel ? CurrentLevel->LevelIndex : 1);
    record->Add("current_font_size", static_cast<int32_t>(CurrentFontSize));
    record->Add("play_times", PlayTimes);
    record->Add("unlock_themes", ExtensionMethods::ToJson(UnlockThemesSet));
    record->Add("current_unlock_themes", ExtensionMethods::ToJson(CutUnLockedThemes));
    record->Add("played_themes", ExtensionMethods::ToJson(_playedThemesSet));
    record->Add("ad_times", _unlockAdTimesMap.ToJson());
    record->Add("played_times", _playedTimesMap.ToJson());
    record->Add("is_rate", IsRate);
    record->Add("is_new_user", IsNewUser);
    record->Add("last_show_main_update_time", DateTimeText::Format(LastShowMainUpdateTime));
    std::string text = record->ToString();
    PrefsAES::SetString(GAME_DATA_KEY, text);
    Engine::Log::Info(text);
}

// ---- flow

void GameController::SetCurrentUiState(UiState state) {
    _currentUiState = state;
    auto& services = GameServices::Ins();
    if (state == UiState::Game) {
        if (services.ShowBanner) services.ShowBanner();
    } else if (services.HideBanner) {
        services.HideBanner();
    }
}

void GameController::ShowInterstitial(const std::string& placement) {
    auto& services = GameServices::Ins();
    if (!services.ShowInterstitial) return;
    // The game holds still and quiet behind the advert.
    services.ShowInterstitial(
        placement,
        [] {
            if (auto& mute = GameServices::Ins().MuteMusic) mute(true);
            Engine::Time::SetTimeScale(0);
        },
        [] {
            if (auto& mute = GameServices::Ins().MuteMusic) mute(false);
            Engine::Time::SetTimeScale(1);
        });
}

void GameController::Report(const std::string& id, std::map<std::string, std::string> params) const {
    if (auto& stat = GameServices::Ins().StatEvent) stat(id, params);
}

void GameController::SetTodayValid() const {
    if (auto& valid = GameServices::Ins().SetTodayValid) valid();
}

void GameController::StartGame() {
    Stopwatch watch;
    auto& services = GameServices::Ins();
    switch (CurrentGameMode) {
        case GameMode::Theme: {
            if (!CurrentTheme) throw std::logic_error("a theme game was started without a theme");
            _playedThemesSet.Add(CurrentTheme->Name);
            int32_t played = _playedTimesMap.Increment(CurrentTheme->Name);
            CurrentBoard = ThemeBoard(*CurrentTheme);
            if (played % 3 == 0) ShowInterstitial("classic_three_times");
            Report("进入主题", {{"主题", CurrentTheme->Name}, {"难度", DifficultyName(CurrentDifficulty)}});
            break;
        }
        case GameMode::Level: {
            if (!CurrentLevel) throw std::logic_error("a level game was started before the levels were loaded");
            if (CurrentLevel == _maxLevel) {
                if (services.Overlay) services.Overlay({"UI/AlphaBGBlock", "UI/MaxLevelDialog"});
                return;
            }
            if (CurrentLevel->PlayAd) ShowInterstitial("last_level");
            CurrentBoard = LevelBoard(*CurrentLevel);
            CurrentTheme = ThemesMap.at(CurrentLevel->Theme);
            Report("进入关卡", {{"关卡", std::to_string(CurrentLevel->LevelIndex)}});
            if (CurrentLevel->OwnSection && CurrentLevel->OwnSection->IsFirst(*CurrentLevel))
                Report("进入章节", {{"章节", std::to_string(CurrentLevel->OwnSection->SectionIndex)}});
            break;
        }
        case GameMode::Blank: throw std::logic_error(NO_MODE_ERROR);
    }

    if (CurrentBoard) {
        Engine::Log::Info(CurrentBoard->ToJson()->ToString());
        Engine::Log::Info("创建棋盘花费时间： " + Ms(watch));
    }

    if (_currentUiState == UiState::Hall) {
        if (services.Cover) services.Cover("UI/GameBoard");
        SetCurrentUiState(UiState::Game);
    }
    if (_currentUiState == UiState::Hall || _currentUiState == UiState::Game) {
        if (services.RefreshGameBoard) services.RefreshGameBoard(CurrentBoard);
    }
}

std::string GameController::CurrentGame() const {
    switch (CurrentGameMode) {
        case GameMode::Level: return CurrentLevel ? BoardsInPlay::LevelGame(CurrentLevel->LevelIndex) : std::string();
        case GameMode::Theme: return CurrentTheme ? BoardsInPlay::ThemeGame(CurrentTheme->Name, CurrentDifficulty) : std::string();
        case GameMode::Blank: return {};
    }
    return {};
}

std::shared_ptr<Board> GameController::LevelBoard(const Level& level) {
    auto board = std::make_shared<Board>(GetBoardByLevel(level));
    CurrentBoardHasTip = false;
    std::string game = BoardsInPlay::LevelGame(level.LevelIndex);
    auto kept = BoardsInPlay::Find(game);
    if (!kept) return board;
    const Board& was = kept->board;
    // A content update may have changed the level since; its old finds would not fit.
    if (was.BoardCharacters != board->BoardCharacters || was.UsedWords != board->UsedWords || was.Places != board->Places) {
        Engine::Log::Warning("[GameController] level " + std::to_string(level.LevelIndex) +
                             " has changed since it was left; it starts afresh");
        BoardsInPlay::Remove(game);
        return board;
    }
    board->FoundWords = was.FoundWords;
    board->HighLights = was.HighLights;
    CurrentBoardHasTip = kept->hinted;
    Engine::Log::Info("[GameController] resumed " + game + " with " + std::to_string(board->FoundWords.Count()) +
                      " word(s) found" + (kept->hinted ? " and a hint" : ""));
    return board;
}

std::shared_ptr<Board> GameController::ThemeBoard(const Theme& theme) {
    CurrentBoardHasTip = false;
    std::string game = BoardsInPlay::ThemeGame(theme.Name, CurrentDifficulty);
    if (auto kept = BoardsInPlay::Find(game)) {
        CurrentBoardHasTip = kept->hinted;
        Engine::Log::Info("[GameController] resumed " + game + " with " + std::to_string(kept->board.FoundWords.Count()) +
                          " word(s) found" + (kept->hinted ? " and a hint" : ""));
        return std::make_shared<Board>(std::move(kept->board));
    }
    return std::make_shared<Board>(GetBoardByTheme(theme, CurrentDifficulty));
}

void GameController::SaveBoardInPlay() {
    std::string game = CurrentGame();
    if (!CurrentBoard || game.empty()) return;
    try {
        // A finished board is ended by EndGame; kept, it would come back with nothing to find.
        if (CurrentBoard->IsComplete()) return;
        BoardsInPlay::Put({game, *CurrentBoard, CurrentBoardHasTip});
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GameController] the board in play could not be kept: ") + e.what());
    }
}

void GameController::PayForTip() {
    auto stored = PrefsAES::Transaction();
    StaticData::SetDiamondNum(StaticData::DiamondNum() - tipCoast);
    CurrentBoardHasTip = true;
    SaveBoardInPlay();
    stored.Commit();
}

bool GameController::TryStartGame() {
    try {
        StartGame();
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GameController] the game could not start: ") + e.what());
        if (auto& tip = GameServices::Ins().ShowTip) tip(LumoPlugin::Localization::LocalizedUtil::ToLocalized(LumoPlugin::Localization::LString::Game_not_ready));
        return false;
    }
}

void GameController::SubmitScore() const {
    // Before EndGame moves the level on this is the level just won in level mode, and the
    // first one not yet won after a theme win.
    auto& services = GameServices::Ins();
    if (!CurrentLevel || !services.IsSignedIn || !services.SubmitScore || !services.IsSignedIn()) return;
    services.SubmitScore(LEADERBOARD, CurrentLevel->LevelIndex, [](bool ok, const std::string& error) {
        if (ok) Engine::Log::Info("Submit score success");
        else Engine::Log::Info("submit failed: " + error);
    });
}

void GameController::EndGame() {
    // The reward, the won level and the board's end are stored together: a kill between the
    // writes would pay the chapter again after a restart, or bring the won board back.
    auto stored = PrefsAES::Transaction();
    BoardsInPlay::Remove(CurrentGame());
    CurrentBoardHasTip = false;
    SubmitScore();
    PlayTimes += 1;
    if (!IsRate && IsRatingPlayTimes(PlayTimes))
        if (auto& rating = GameServices::Ins().OpenRatingDialog) rating();

    if (CurrentGameMode == GameMode::Level) {
        Level* level = CurrentLevel;
        Section* section = level ? level->OwnSection : nullptr;
        if (section) {
            bool last = section->IsLast(*level);
            if (last) StaticData::SetDiamondNum(StaticData::DiamondNum() + GetRewardValue());
            if (last && section->SectionIndex == 1) SetTodayValid();
            Report("通过关卡", {{"关卡", std::to_string(level->LevelIndex)}});
            if (last) Report("通过章节", {{"章节", std::to_string(section->SectionIndex)}});
        }
        if (level && level->NextLevel) CurrentLevel = level->NextLevel;
    } else {
        Report("完成主题", {{"章节", CurrentTheme ? CurrentTheme->Name : std::string()},
                            {"难度", DifficultyName(CurrentDifficulty)}});
        StaticData::SetDiamondNum(StaticData::DiamondNum() + GetRewardValue());
        SetTodayValid();
    }
    if (auto& hook = GameServices::Ins().RewardWritten) hook();
    SaveQuietly();
    stored.Commit();
}

int32_t GameController::GetRewardValue() const {
    switch (CurrentGameMode) {
        case GameMode::Level:
            return CurrentLevel && CurrentLevel->OwnSection ? CurrentLevel->OwnSection->Reward : 0;
        case GameMode::Theme:
            switch (CurrentDifficulty) {
                case Difficulty::Easy: return easyReward;
                case Difficulty::Medium: return mediumReward;
                case Difficulty::Hard: return hardReward;
            }
            return 0;
        case GameMode::Blank: return 0;
    }
    return 0;
}

int32_t GameController::GetRewardMultiple() const {
    switch (CurrentGameMode) {
        case GameMode::Theme: return themeMultiple;
        case GameMode::Level: return levelMultiple;
        case GameMode::Blank: return 0;
    }
    return 0;
}

bool GameController::IsRatingPlayTimes(int64_t playTimes) {
    if (playTimes < 6 || (playTimes - 6) % 5 != 0) return false;
    int64_t m = (playTimes - 6) / 5;  // must be n (n + 1)
    auto n = static_cast<int64_t>(std::sqrt(static_cast<double>(m)));
    while (n * (n + 1) > m) --n;
    while ((n + 1) * (n + 2) <= m) ++n;
    return n * (n + 1) == m;
}

// ---- unlocks

GameController::UnlockState GameController::UnlockTheme(const Theme& theme) {
    if (IsUnlock(theme)) return UnlockState::AlreadyUnlock;
    int32_t balance = StaticData::DiamondNum();
    if (balance < theme.UnlockCost) return UnlockState::NeedMoney;
    StaticData::SetDiamondNum(balance - theme.UnlockCost);
    if (auto& roll = GameServices::Ins().RollDiamondCounter) roll(balance - theme.UnlockCost, 10);
    UnlockThemesSet.Add(theme.Name);
    Report("解锁主题", {{"主题", theme.Name}, {"方式", "钻石"}});
    SaveQuietly();
    return UnlockState::Succeed;
}

GameController::UnlockState GameController::FreeUnlockTheme(const Theme& theme) {
    if (IsUnlock(theme)) return UnlockState::AlreadyUnlock;
    UnlockThemesSet.Add(theme.Name);
    Report("解锁主题", {{"主题", theme.Name}, {"方式", "广告"}});
    SaveQuietly();
    return UnlockState::Succeed;
}

void GameController::LookAd(const Theme& theme) {
    _unlockAdTimesMap.Increment(theme.Name);
    SaveQuietly();
}

}  // namespace Game
