#include "game/GameController.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/RunValue.h"
#include "engine/device/Device.h"
#include "engine/templates/Fields.h"
#include "engine/time/Time.h"
#include "game/StaticData.h"
#include "infra/localization/LString.h"
#include "infra/localization/LocalizedUtil.h"
#include "infra/security/PrefsAES.h"
#include "puzzle/BoardRules.h"
#include "services/GameServices.h"

namespace Game {

using LumoPlugin::Security::PrefsAES;

namespace {

GameController*& Instance() { return Engine::RunValue<GameController, GameController*>::Get(); }

const char* const NO_MODE_ERROR = "开始游戏了但是没有选择模式，逻辑有错";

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

}  // namespace

GameController* GameController::Ins() { return Instance(); }

GameController::GameController() { Instance() = this; }

GameController::~GameController() {
    if (Instance() == this) Instance() = nullptr;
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
        if (paused) WriteQuietly();
    });
    try {
        StartUp();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GameController] start-up stopped: ") + e.what());
    }
}

void GameController::OnDestroy() {
    if (Instance() == this) Instance() = nullptr;
    WriteQuietly();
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

void GameController::Load() { Read(*this); }

void GameController::Save() { Write(); }

RewardSettings GameController::Rewards() const {
    return {easyReward, mediumReward, hardReward, levelMultiple, themeMultiple};
}

int32_t GameController::GetRewardValue() const {
    return RewardValue(CurrentGameMode, CurrentLevel, CurrentDifficulty, Rewards());
}

int32_t GameController::GetRewardMultiple() const { return RewardMultiple(CurrentGameMode, Rewards()); }

// ---- the platform's part

void GameController::SetCurrentUiState(UiState state) {
    _currentUiState = state;
    auto& services = GameServices::Ins();
    if (state == UiState::Game) {
        if (services.ShowBanner) services.ShowBanner();
    } else if (services.HideBanner) {
        services.HideBanner();
    }
    UiStateChanged.Invoke(state);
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

void GameController::Report(const StatReport& stat) const {
    if (auto& report = GameServices::Ins().StatEvent) report(stat.id, stat.params);
}

void GameController::SetTodayValid() const {
    if (auto& valid = GameServices::Ins().SetTodayValid) valid();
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

// ---- starting a game

void GameController::StartGame() {
    Stopwatch watch;
    Change change(*this);
    auto& services = GameServices::Ins();
    switch (CurrentGameMode) {
        case GameMode::Theme: {
            if (!CurrentTheme) throw std::logic_error("a theme game was started without a theme");
            _playedThemesSet.Add(CurrentTheme->Name);
            int32_t played = _playedTimesMap.Increment(CurrentTheme->Name);
            change.RecordChanged();
            CurrentBoard = ThemeBoard(*CurrentTheme);
            if (played % 3 == 0) ShowInterstitial("classic_three_times");
            Report({"进入主题", {{"主题", CurrentTheme->Name}, {"难度", DifficultyName(CurrentDifficulty)}}});
            break;
        }
        case GameMode::Level: {
            if (!CurrentLevel) throw std::logic_error("a level game was started before the levels were loaded");
            if (CurrentLevel == MaxLevel()) {
                if (services.Overlay) services.Overlay({"UI/AlphaBGBlock", "UI/MaxLevelDialog"});
                change.Commit();
                return;
            }
            if (CurrentLevel->PlayAd) ShowInterstitial("last_level");
            CurrentBoard = LevelBoard(*CurrentLevel);
            CurrentTheme = ThemesMap.at(CurrentLevel->Theme);
            Report({"进入关卡", {{"关卡", std::to_string(CurrentLevel->LevelIndex)}}});
            if (CurrentLevel->OwnSection && CurrentLevel->OwnSection->IsFirst(*CurrentLevel))
                Report({"进入章节", {{"章节", std::to_string(CurrentLevel->OwnSection->SectionIndex)}}});
            break;
        }
        case GameMode::Blank: throw std::logic_error(NO_MODE_ERROR);
    }
    change.Commit();

    if (CurrentBoard) {
        Engine::Log::Info(CurrentBoard->ToJson()->ToString());
        Engine::Log::Info("创建棋盘花费时间： " + Ms(watch));
    }
    if (_currentUiState == UiState::Hall) {
        if (services.Cover) services.Cover("UI/GameBoard");
        SetCurrentUiState(UiState::Game);
    }
    if (_currentUiState == UiState::Hall || _currentUiState == UiState::Game) BoardStarted.Invoke(CurrentBoard);
}

bool GameController::TryStartGame() {
    try {
        StartGame();
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GameController] the game could not start: ") + e.what());
        if (auto& tip = GameServices::Ins().ShowTip)
            tip(LumoPlugin::Localization::LocalizedUtil::ToLocalized(LumoPlugin::Localization::LString::Game_not_ready));
        return false;
    }
}

bool GameController::StartLevel() {
    CurrentGameMode = GameMode::Level;
    return TryStartGame();
}

bool GameController::StartTheme(const std::shared_ptr<Theme>& theme, Difficulty difficulty) {
    CurrentGameMode = GameMode::Theme;
    CurrentTheme = theme;
    CurrentDifficulty = difficulty;
    return TryStartGame();
}

void GameController::ChooseThemes() { CurrentGameMode = GameMode::Theme; }

std::string GameController::CurrentGame() const {
    switch (CurrentGameMode) {
        case GameMode::Level: return CurrentLevel ? BoardsInPlay::LevelGame(CurrentLevel->LevelIndex) : std::string();
        case GameMode::Theme: return CurrentTheme ? BoardsInPlay::ThemeGame(CurrentTheme->Name, CurrentDifficulty) : std::string();
        case GameMode::Blank: return {};
    }
    return {};
}

std::shared_ptr<Board> GameController::LevelBoard(const Level& level) {
    auto resumed = _boardsInPlay.ResumeLevel(level.LevelIndex, GetBoardByLevel(level));
    CurrentBoardHasTip = resumed.hinted;
    return resumed.board;
}

std::shared_ptr<Board> GameController::ThemeBoard(const Theme& theme) {
    CurrentBoardHasTip = false;
    auto resumed = _boardsInPlay.ResumeTheme(theme.Name, CurrentDifficulty);
    CurrentBoardHasTip = resumed.hinted;
    return resumed.board ? resumed.board : std::make_shared<Board>(GetBoardByTheme(theme, CurrentDifficulty));
}

// ---- playing a board

void GameController::SaveBoardInPlay() {
    std::string game = CurrentGame();
    if (!CurrentBoard || game.empty()) return;
    try {
        // A finished board is ended by EndGame; kept, it would come back with nothing to find.
        if (CurrentBoard->IsComplete()) return;
        _boardsInPlay.Put({game, *CurrentBoard, CurrentBoardHasTip});
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GameController] the board in play could not be kept: ") + e.what());
    }
}

bool GameController::FindWord(const Board& shown, Position start, Position end, Color capsule) {
    // A grid still showing a board that is no longer in play finds nothing on it.
    if (!CurrentBoard || CurrentBoard.get() != &shown) return false;
    std::string word = RecordFind(*CurrentBoard, start, end, capsule);
    if (word.empty()) return false;
    Engine::Log::Info("found word: " + word);
    Change change(*this);
    // Any find takes the hint away.
    CurrentBoardHasTip = false;
    SaveBoardInPlay();
    change.Commit();
    WordFound.Invoke(word);
    return true;
}

GameController::HintResult GameController::BuyHint() {
    if (StaticData::DiamondNum() < tipCoast) return HintResult::NotEnoughDiamonds;
    // The marker on the board is the hint already paid for.
    if (CurrentBoardHasTip) return HintResult::AlreadyShown;
    const WordPlace* place = CurrentBoard ? HintedPlace(*CurrentBoard) : nullptr;
    if (!place) return HintResult::NoWordLeft;
    // Charged and kept with the board in one write: a kill can neither lose a paid hint nor give one for free.
    Change change(*this);
    StaticData::SetDiamondNum(StaticData::DiamondNum() - tipCoast);
    CurrentBoardHasTip = true;
    SaveBoardInPlay();
    change.Commit();
    Report({"点击提示", {}});
    HintBought.Invoke(*place);
    return HintResult::Bought;
}

FontSize GameController::ChangeFontSize() {
    auto next = NextFontSize(CurrentFontSize);
    if (!next) return CurrentFontSize;
    ChangeRecord([&] { CurrentFontSize = *next; });
    FontSizeChanged.Invoke(CurrentFontSize);
    return CurrentFontSize;
}

// ---- ending a game

GameWin GameController::EndGame() {
    // The reward, the won level and the board's end are stored together: a kill between the
    // writes would pay the chapter again after a restart, or bring the won board back.
    Change change(*this);
    _boardsInPlay.Remove(CurrentGame());
    CurrentBoardHasTip = false;
    SubmitScore();
    PlayTimes += 1;
    if (!IsRate && IsRatingPlayTimes(PlayTimes))
        if (auto& rating = GameServices::Ins().OpenRatingDialog) rating();

    GameWin win = WinOf(CurrentGameMode, CurrentLevel, CurrentTheme.get(), CurrentDifficulty, Rewards());
    auto pay = [&win] {
        if (win.paysReward) StaticData::SetDiamondNum(StaticData::DiamondNum() + win.reward);
    };
    auto report = [&win, this] {
        for (const StatReport& stat : win.stats) Report(stat);
    };
    if (win.mode == GameMode::Level) {
        pay();
        if (win.dayValid) SetTodayValid();
        report();
        if (win.nextLevel) CurrentLevel = win.nextLevel;
    } else {
        report();
        pay();
        SetTodayValid();
    }
    if (auto& hook = GameServices::Ins().RewardWritten) hook();
    change.RecordChanged();
    change.Commit();
    _lastWin = win;
    GameWon.Invoke(win);
    return win;
}

int32_t GameController::TakeVideoBonus(Engine::Vector2 from, Engine::Vector2 to, std::function<void()> arrived) {
    VideoBonus bonus = VideoBonusOf(_lastWin);
    for (const StatReport& stat : bonus.stats) Report(stat);
    StaticData::AddDiamonWithAnim(bonus.diamonds, 0, from, to, true, std::move(arrived));
    RewardTaken.Invoke(bonus.diamonds);
    return bonus.diamonds;
}

// ---- the developer console

GameController::LevelMove GameController::MoveLevel(int32_t level) {
    if (_currentUiState != UiState::Hall) return LevelMove::NotInHall;
    if (level <= 0) return LevelMove::AtFirst;
    if (level >= MaxLevelIndex) return LevelMove::AtLast;
    return PutLevel(level);
}

GameController::LevelMove GameController::ClearLevel() {
    return _currentUiState == UiState::Hall ? PutLevel(1) : LevelMove::NotInHall;
}

GameController::LevelMove GameController::PutLevel(int32_t level) {
    auto it = LevelsMap.find(level);
    if (it == LevelsMap.end()) return LevelMove::NoSuchLevel;
    ChangeRecord([&] { CurrentLevel = it->second.get(); });
    return LevelMove::Moved;
}

}  // namespace Game
