#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/CallbackList.h"
#include "game/BoardsInPlay.h"
#include "game/Catalogue.h"
#include "game/Difficulty.h"
#include "game/FontSize.h"
#include "game/GameMode.h"
#include "game/RewardRules.h"
#include "game/ThemeShop.h"
#include "puzzle/Board.h"
#include "puzzle/Color.h"
#include "puzzle/Position.h"

namespace Game {

// The game's mid-end: it owns the catalogue, the progress record and the board in play, and
// offers the screens one command per player intention (below, and the theme shop's and the
// record's). A command applies a rule of puzzle/ or game/, stores what it changed in one
// transaction (the record written once), then raises a signal that the screens show; a refused
// command says why. The fields keep the names the game's design gives them, as read-only faces:
// screens read them and never write them (docs/architecture.md). One per scene, Ins() while it lives.
class GameController : public Engine::Component, public Catalogue, public ThemeShop {
public:
    using Theme = Game::Theme;
    using GameMode = Game::GameMode;
    using UnlockState = Game::UnlockState;
    enum class UiState : int32_t { Hall = 0, Game = 1, Theme = 2 };
    enum class HintResult : int32_t { Bought = 0, NotEnoughDiamonds = 1, AlreadyShown = 2, NoWordLeft = 3 };
    // The developer console's level moves: only in the hall, and within the levels.
    enum class LevelMove : int32_t { Moved = 0, NotInHall = 1, AtFirst = 2, AtLast = 3, NoSuchLevel = 4 };

    static constexpr const char* LEADERBOARD = "MaxLevel";

    static GameController* Ins();

    GameController();
    ~GameController() override;

    // Scene settings.
    int32_t tipCoast = 160;
    int32_t easyReward = 10;
    int32_t mediumReward = 20;
    int32_t hardReward = 30;
    int32_t levelMultiple = 3;
    int32_t themeMultiple = 2;

    // The game in play.
    std::shared_ptr<Board> CurrentBoard;
    GameMode CurrentGameMode = GameMode::Blank;
    std::shared_ptr<Theme> CurrentTheme;
    Difficulty CurrentDifficulty = Difficulty::Easy;
    // A hint was bought for the board in play and no find has used it yet: its marker is shown.
    bool CurrentBoardHasTip = false;
    // The diamond counter of the screen shown last; the controller never reads it.
    Engine::Ref<Engine::Component> DiamondNum;

    UiState CurrentUiState() const { return _currentUiState; }
    // Shows the banner advert in Game, hides it otherwise.
    void SetCurrentUiState(UiState state);

    // Signals, raised once the change is stored.
    Engine::CallbackList<const std::shared_ptr<Board>&> BoardStarted;  // the game screen shows it
    Engine::CallbackList<const std::string&> WordFound;                 // the run as read, upper case
    Engine::CallbackList<const WordPlace&> HintBought;                  // its first letter gets the ring
    Engine::CallbackList<const GameWin&> GameWon;
    Engine::CallbackList<FontSize> FontSizeChanged;
    Engine::CallbackList<int32_t> RewardTaken;  // the video bonus, credited
    Engine::CallbackList<UiState> UiStateChanged;  // the game screen opened or left

    // Commands: what the screens call, one per player intention.
    // A level or a theme board, as StartGame; false when it could not start (a tip says so).
    bool StartLevel();
    bool StartTheme(const std::shared_ptr<Theme>& theme, Difficulty difficulty);
    // Classic mode chosen, before a theme is.
    void ChooseThemes();
    // The grid proposes the run from start to end on the board it shows, drawn in the capsule's
    // colour. A word still to find is recorded and the board kept; false when it is no find.
    bool FindWord(const Board& shown, Position start, Position end, Color capsule);
    // Charges tipCoast and keeps the hint with the board, in one write, before the ring is shown.
    HintResult BuyHint();
    // The completion panel's video bonus of the game just won, credited at once; its diamonds
    // fly from `from` to `to`, then `arrived` runs. The bonus paid.
    int32_t TakeVideoBonus(Engine::Vector2 from, Engine::Vector2 to, std::function<void()> arrived);
    // Default, Second, Third, Default: the letter size after this one.
    FontSize ChangeFontSize();
    // The counter the screen shown now rolls (DiamondNum).
    void UseDiamondCounter(Engine::Ref<Engine::Component> counter) { DiamondNum = std::move(counter); }
    // The developer console: the level to play set, or back to level 1.
    LevelMove MoveLevel(int32_t level);
    LevelMove ClearLevel();

    // Start-up: themes, levels, record, each timed in the log. Throws the first content error;
    // the steps after it do not run. Awake calls it and logs the error.
    void StartUp();
    bool IsStarted() const { return _started; }

    // The progress record under "game_data"; Load never throws.
    void Load();
    void Save();

    // The design's own operations, which the commands are built from.
    void StartGame();
    // StartGame for a button: a content error is logged and shown as a tip instead of thrown.
    bool TryStartGame();
    // The board won: counts the win, pays, reports and moves the level on, in one write.
    GameWin EndGame();
    int32_t GetRewardValue() const;
    int32_t GetRewardMultiple() const;
    void MockBoard() { CurrentBoard = std::make_shared<Board>(DemoBoard()); }
    static bool IsRatingPlayTimes(int64_t playTimes) { return Game::IsRatingPlayTimes(playTimes); }

    // The level in play (the first not yet won, outside a level game) to the leaderboard, as
    // a won game does; the sign-in sends it too. Nothing when nobody is signed in.
    void SubmitScore() const;
    // Writes the board in play as it stands, so that closing the game keeps it.
    void SaveBoardInPlay();
    BoardsInPlay& KeptBoards() { return _boardsInPlay; }

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    LevelMove PutLevel(int32_t level);
    RewardSettings Rewards() const;
    void ShowInterstitial(const std::string& placement);
    void Report(const StatReport& stat) const;
    void SetTodayValid() const;
    // "level:12" or "theme:ANIMAL:0": which kept board belongs to the game in play.
    std::string CurrentGame() const;
    // The board of a level or a theme, with the finds and the hint kept from an earlier run;
    // CurrentBoardHasTip says whether that hint still shows.
    std::shared_ptr<Board> LevelBoard(const Level& level);
    std::shared_ptr<Board> ThemeBoard(const Theme& theme);

    UiState _currentUiState = UiState::Hall;
    BoardsInPlay _boardsInPlay;
    GameWin _lastWin;  // for the video bonus
    bool _started = false;
    int _pauseListener = 0;
};

}  // namespace Game
